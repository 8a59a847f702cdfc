#pragma once

// A rig run through touchrig's core for scenario tests: a rig as JSON, the program run on it to
// its end, and what happened.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "sim/ProgramSetup.h"
#include "tools/touchrig/ProgramRun.h"
#include "tools/touchrig/RigLoader.h"
#include "tools/touchrig/TemporaryFolder.h"

namespace testing_support {

class RigScenario {
 public:
  RigScenario(sim::ProgramSetup::Kind program, const nlohmann::json& rig,
              const std::string& argumentText = "")
      : run_(std::make_unique<touchrig::ProgramRun>(touchrig::RigLoader::FromJson(rig), program,
                                                    argumentText, disk_.path())) {}

  // Runs the program; the outcome stays for inspection.
  const touchrig::RunOutcome& Run() {
    outcome_ = run_->Run();
    return outcome_;
  }

  sim::Computer& Computer() { return run_->computer(); }
  const touchrig::RunOutcome& Outcome() const { return outcome_; }

  std::vector<sim::Event> Events(const std::string& what) {
    return Computer().events().OfKind(what);
  }
  std::vector<std::string> StartedCommandLines() {
    std::vector<std::string> lines;
    for (const sim::Event& e : Events("start")) lines.push_back(e.command_line.value_or(""));
    return lines;
  }
  // The index of the first event of that kind (and image, where given) in the whole log.
  std::optional<size_t> FirstIndex(const std::string& what, const std::string& image = "") {
    const auto& all = Computer().events().All();
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i].what == what && (image.empty() || all[i].image == image)) return i;
    }
    return std::nullopt;
  }

 private:
  touchrig::TemporaryFolder disk_;
  std::unique_ptr<touchrig::ProgramRun> run_;
  touchrig::RunOutcome outcome_;
};

}  // namespace testing_support
