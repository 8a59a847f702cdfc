/*
 * Checks how ProcessControl finds, starts, waits for and ends processes, against a simulated
 * computer instead of the real system. Each test first calls Build, which creates the computer
 * from a list of programs and running processes; the other helpers dereference that computer, so
 * they need Build to have run. Results are read from the ProcessControl and, where its own answer
 * is not enough, from the simulation's process list, open handle count and recorded events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "installer/ProcessControl.h"
#include "sim/Computer.h"
#include "sim/Stalled.h"
#include "tools/touchrig/TemporaryFolder.h"

namespace installer {
namespace {

using Kind = sim::ProgramSetup::Kind;

// A simulated computer with programs in C:\Bin and processes already running.
class ProcessControlTest : public ::testing::Test {
 protected:
  // The two programs differ in what waiting for them does: Idle.exe ends, Quorix.exe does not. The
  // paths in running need not be among the programs.
  void Build(std::vector<std::string> running, bool snapshotFails = false) {
    setup_.disk_root = disk_.path();
    setup_.programs["C:\\Bin\\Idle.exe"] = sim::ProgramSetup{Kind::kIdle};
    setup_.programs["C:\\Bin\\Quorix.exe"] = sim::ProgramSetup{Kind::kDetector};
    setup_.processes = std::move(running);
    setup_.snapshot_fails = snapshotFails;
    computer_ = std::make_unique<sim::Computer>(setup_);
  }
  sim::SimProcesses& Processes() { return computer_->processes(); }
  ProcessControl Find(const std::string& name) {
    return ProcessControl::FindByName(Processes(), computer_->ui(), name);
  }
  // The running processes by path, in the list's order.
  std::vector<std::string> Running() {
    std::vector<std::string> paths;
    for (const auto& p : Processes().All()) {
      // An ended process stays in All() with its state changed, so it has to be filtered out here.
      if (p.state != sim::SimProcesses::Process::State::kEnded) paths.push_back(p.path);
    }
    return paths;
  }

  // Declared before computer_, so the folder behind the simulated disk is destroyed only after the
  // computer built on it.
  touchrig::TemporaryFolder disk_;
  sim::ComputerSetup setup_;
  std::unique_ptr<sim::Computer> computer_;
};

struct NameCase {
  const char* running;
  const char* sought;
  bool matches;
};

// Names the case in the test's name (by default that is the struct's bytes, padding included).
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.sought << " for " << c.running; }

class FindByNameTest : public ProcessControlTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(FindByNameTest, ComparesTheWholeFileNameRegardlessOfCase) {
  Build({GetParam().running});
  ProcessControl found = Find(GetParam().sought);
  EXPECT_EQ(found.HoldsProcess(), GetParam().matches);
  EXPECT_EQ(found.IsRunning(), GetParam().matches);
}

// The rejected rows rule out looser comparisons: "orix.exe" is only the end of the running name,
// and "Quorix.exe" is the end of MyQuorix.exe and the start of Quorix.exe.bak.
INSTANTIATE_TEST_SUITE_P(Names, FindByNameTest,
                         ::testing::Values(NameCase{"C:\\Bin\\Quorix.exe", "Quorix.exe", true},
                                           NameCase{"C:\\Bin\\QUORIX.EXE", "quorix.Exe", true},
                                           NameCase{"C:\\Bin\\Quorix.exe", "Quorix", false},
                                           NameCase{"C:\\Bin\\Quorix.exe", "orix.exe", false},
                                           NameCase{"C:\\Bin\\MyQuorix.exe", "Quorix.exe", false},
                                           NameCase{"C:\\Bin\\Quorix.exe.bak", "Quorix.exe",
                                                    false}));

TEST_F(ProcessControlTest, OfTwoMatchesTheLaterInTheListIsHeld) {
  Build({"C:\\A\\Quorix.exe", "C:\\B\\quorix.exe", "C:\\C\\Other.exe"});
  ProcessControl found = Find("Quorix.exe");
  found.Terminate();
  EXPECT_FALSE(found.IsRunning());
  EXPECT_EQ(Running(), (std::vector<std::string>{"C:\\A\\Quorix.exe", "C:\\C\\Other.exe"}));
  EXPECT_EQ(Processes().OpenHandles(), 1u) << "the earlier match's handle is closed at once";
}

TEST_F(ProcessControlTest, WhenTheLastMatchCannotBeOpenedNothingIsHeld) {
  Build({"C:\\A\\Quorix.exe", "C:\\B\\Quorix.exe"});
  // Refuses only the later match. The search does not fall back to the earlier one, so Terminate
  // below has nothing to act on and both processes keep running.
  Processes().RefuseOpen(Processes().All().back().id);
  ProcessControl found = Find("Quorix.exe");
  EXPECT_FALSE(found.HoldsProcess());
  found.Terminate();
  EXPECT_EQ(Running().size(), 2u);
  EXPECT_TRUE(computer_->events().OfKind("terminate").empty());
}

TEST_F(ProcessControlTest, AnUnreadableListIsReportedOnceAndHoldsNothing) {
  Build({"C:\\Bin\\Quorix.exe"}, true);
  ProcessControl found = Find("Quorix.exe");
  EXPECT_FALSE(found.HoldsProcess());
  EXPECT_FALSE(found.IsRunning());
  const std::vector<sim::Event> boxes = computer_->events().OfKind("message_box");
  // Stops the test unless there is exactly one box, since boxes[0] would be out of range on an
  // empty vector.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, ProcessControl::kEnumerationError);
}

TEST_F(ProcessControlTest, AProgramThatCannotBeFoundGivesNothingAndNoMessage) {
  Build({});
  ProcessControl started = ProcessControl::Start(Processes(), "Missing.exe", "C:\\", false);
  EXPECT_FALSE(started.HoldsProcess());
  EXPECT_FALSE(started.IsRunning());
  EXPECT_TRUE(computer_->events().OfKind("message_box").empty());
  EXPECT_TRUE(computer_->events().OfKind("start").empty());
}

TEST_F(ProcessControlTest, AProgramStartedWithoutWaitingOutlivesItsControl) {
  Build({});
  {
    ProcessControl started =
        ProcessControl::Start(Processes(), "\"C:\\Bin\\Quorix.exe\"", "C:\\Bin", false);
    EXPECT_TRUE(started.IsRunning());
  }
  EXPECT_EQ(Running(), std::vector<std::string>{"C:\\Bin\\Quorix.exe"});
  EXPECT_EQ(Processes().OpenHandles(), 0u) << "both handles closed";
}

TEST_F(ProcessControlTest, AProgramStartedWithWaitingHasEndedWhenStartReturns) {
  Build({});
  // The path is given without .exe and still finds C:\Bin\Idle.exe. The control keeps its process
  // after the wait, so holding one does not mean that it is running.
  ProcessControl started = ProcessControl::Start(Processes(), "C:\\Bin\\Idle", "C:\\Bin", true);
  EXPECT_TRUE(started.HoldsProcess());
  EXPECT_FALSE(started.IsRunning());
}

TEST_F(ProcessControlTest, WaitingForAProgramThatNeverEndsIsAStall) {
  Build({});
  // The simulation throws where a real wait would block forever, which keeps the test from
  // hanging.
  EXPECT_THROW(ProcessControl::Start(Processes(), "C:\\Bin\\Quorix.exe", "C:\\Bin", true),
               sim::Stalled);
}

TEST_F(ProcessControlTest, ATerminatedProcessStaysEnded) {
  Build({"C:\\Bin\\Quorix.exe"});
  ProcessControl found = Find("Quorix.exe");
  ASSERT_TRUE(found.IsRunning());
  found.Terminate();
  EXPECT_FALSE(found.IsRunning());
  EXPECT_TRUE(found.WaitForEnd(0));
  // A second call on an ended process changes nothing: it stays ended and its exit code is 0.
  found.Terminate();
  EXPECT_FALSE(found.IsRunning());
  EXPECT_EQ(Processes().All().front().exit_code, 0u);
}

}  // namespace
}  // namespace installer
