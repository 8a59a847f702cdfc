#pragma once

// The stand-ins' journal of one program's run (see standins/StandIn.cpp), read back as the
// `start` and `terminate` events of touchrig's result: what the program started, in order, with
// its command line, current folder and whether it waited, and the detectors it terminated.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/WindowsHeaders.h"
#include "tests/wine/ProcessList.h"

namespace wine_tests {

class StandInJournal {
 public:
  static constexpr char kDetectorImage[] = "Quorix.exe";

  // An empty journal, named to every program this process starts from now on; the detectors
  // running now are the ones a termination can end (a stand-in detector never ends by itself).
  explicit StandInJournal(std::string path) : path_(std::move(path)) {
    DeleteFileA(path_.c_str());
    SetEnvironmentVariableA(kVariable, path_.c_str());
    detectors_ = ProcessesNamed(kDetectorImage);
  }
  ~StandInJournal() { SetEnvironmentVariableA(kVariable, nullptr); }
  StandInJournal(const StandInJournal&) = delete;
  StandInJournal& operator=(const StandInJournal&) = delete;

  // Read as soon as the starter has ended. The starts in the order they were created; one was
  // waited for when the started program ended before the next was created (or, the last, before
  // the starter ended). A detector was terminated before the first start that no longer saw it
  // running, or after the last when it is gone by now.
  nlohmann::ordered_json Events() const {
    std::vector<Start> starts;
    std::vector<std::pair<uint64_t, std::string>> ends;
    std::ifstream in(path_);
    for (std::string line; std::getline(in, line);) {
      const std::vector<std::string> fields = Fields(line);
      if (fields[0] == "start" && fields.size() == 5) {
        starts.push_back({std::stoull(fields[1]), fields[2], fields[3], Ids(fields[4])});
      } else if (fields[0] == "end" && fields.size() == 3) {
        ends.emplace_back(std::stoull(fields[1]), fields[2]);
      }
    }
    std::stable_sort(starts.begin(), starts.end(),
                     [](const Start& a, const Start& b) { return a.created < b.created; });

    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    std::vector<DWORD> running = detectors_;
    const auto terminated = [&](const std::vector<DWORD>& seen) {
      for (auto id = running.begin(); id != running.end();) {
        if (std::find(seen.begin(), seen.end(), *id) != seen.end()) {
          ++id;
          continue;
        }
        events.push_back({{"what", "terminate"}, {"image", kDetectorImage}});
        id = running.erase(id);
      }
    };
    for (size_t k = 0; k < starts.size(); ++k) {
      const Start& start = starts[k];
      terminated(start.detectors);
      const uint64_t next =
          k + 1 < starts.size() ? starts[k + 1].created : std::numeric_limits<uint64_t>::max();
      const bool waited = std::any_of(ends.begin(), ends.end(), [&](const auto& end) {
        return end.second == start.commandLine && end.first >= start.created && end.first <= next;
      });
      events.push_back({{"what", "start"},
                        {"command_line", start.commandLine},
                        {"cwd", start.cwd},
                        {"wait", waited}});
    }
    terminated(ProcessesNamed(kDetectorImage));
    return events;
  }

 private:
  static constexpr char kVariable[] = "SUITE_STANDIN_JOURNAL";

  struct Start {
    uint64_t created;
    std::string commandLine;
    std::string cwd;
    std::vector<DWORD> detectors;
  };

  // Split at '|', an empty last field kept.
  static std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1) {
      fields.push_back(line.substr(from, bar - from));
    }
    fields.push_back(line.substr(from));
    return fields;
  }

  static std::vector<DWORD> Ids(const std::string& list) {
    std::vector<DWORD> ids;
    size_t from = 0;
    for (size_t comma; (comma = list.find(',', from)) != std::string::npos; from = comma + 1) {
      ids.push_back(static_cast<DWORD>(std::stoul(list.substr(from, comma - from))));
    }
    return ids;
  }

  std::string path_;
  std::vector<DWORD> detectors_;
};

}  // namespace wine_tests
