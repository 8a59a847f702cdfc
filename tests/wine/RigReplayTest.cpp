// The field kit end to end: a computer laid out under Wine (monitors, the driver kit's screens,
// files, registry, a running detector) is captured by the real RigCapture.exe, and the rig must
// say exactly what was laid out. Then the real programs run on that computer and the native
// touchrig runs them on the captured rig: what the driver, Windows and the registry hold at the
// end, and the prompts Pelmar showed, must be the same.
//
// The test's first argument is the layout the runner laid out: 1, 2 or 3 monitors.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/TextCase.h"
#include "driver/StateFile.h"
#include "installer/RegistryNames.h"
#include "platform/win32/WindowsHeaders.h"
#include "platform/windows/SplitSearchPath.h"
#include "sim/driver/DriverStateJson.h"
#include "sim/driver/RigValue.h"
#include "tests/wine/HostFiles.h"
#include "tests/wine/KestrumStage.h"
#include "tests/wine/PelmarPaths.h"
#include "tests/wine/PelmarProcess.h"
#include "tests/wine/ProcessList.h"
#include "tests/wine/PromptedRun.h"
#include "tests/wine/StandInJournal.h"
#include "tools/rigcapture/RigCapture.h"

namespace wine_tests {
namespace {

using Json = nlohmann::ordered_json;

int g_layout = 0;

constexpr char kConfigPath[] = "C:\\Program Files\\HalvoTouchWorks\\TOUCHCFG.TXT";
constexpr char kDetector[] = "C:\\Program Files\\HalvoTouchWorks\\Quorix.exe";
constexpr DWORD kRunTimeoutMs = 60000;
constexpr DWORD kPollMs = 20;
constexpr int kNoState = 0x2010;  // the driver kit's screen-count status without a state file
constexpr ULONGLONG kPromptCountdownMs = 10000;
constexpr DWORD kMessageTimeoutMs = 10000;
constexpr char kNoScreensCaption[] = "No Touch Screens Found!";
constexpr const char* kPubIf = kPubIfLibrary;
constexpr const char* kIntf = kIntfLibrary;

// Different from the prefix's defaults and from what the configuration file loads.
constexpr int kSiteClickWidth = 7;
constexpr int kSiteClickHeight = 9;
constexpr UINT kSiteClickTime = 640;

// Every key Pelmar reads, for every size and interface the layouts use, so that each screen's
// calibration comes from the file.
constexpr char kConfiguration[] =
    "Beeper Function=1\r\nFrequency=1200\r\nDuration=40\r\nDouble Click Area=6\r\n"
    "Double Click Speed=450\r\nTouch Mode=2\r\n"
    "12USB_HALVODX=1A00\r\n12USB_HALVODY=1B00\r\n12USB_OFFSETX=10\r\n12USB_OFFSETY=20\r\n"
    "12USB_XYSWAP=0\r\n12SERIAL_HALVODX=1C00\r\n12SERIAL_HALVODY=1D00\r\n12SERIAL_OFFSETX=30\r\n"
    "12SERIAL_OFFSETY=40\r\n12SERIAL_XYSWAP=1\r\n15USB_HALVODX=2A00\r\n15USB_HALVODY=2B00\r\n"
    "15USB_OFFSETX=50\r\n15USB_OFFSETY=60\r\n15USB_XYSWAP=0\r\n15SERIAL_HALVODX=2C00\r\n"
    "15SERIAL_HALVODY=2D00\r\n15SERIAL_OFFSETX=70\r\n15SERIAL_OFFSETY=80\r\n"
    "15SERIAL_XYSWAP=0\r\n17SERIAL_HALVODX=3C00\r\n17SERIAL_HALVODY=3D00\r\n"
    "17SERIAL_OFFSETX=90\r\n17SERIAL_OFFSETY=A0\r\n17SERIAL_XYSWAP=1\r\n";

// One screen of a layout: how it answers and where it is mounted.
struct ScreenPlan {
  int32_t diagnostics;
  std::optional<std::array<uint8_t, 2>> size_answer;  // none: never a recognised answer
  int answer_on_attempt;
  std::optional<int> mounted_on;
};

constexpr std::array<uint8_t, 2> k12{0x27, 0x1E};
constexpr std::array<uint8_t, 2> k15{0x30, 0x24};
constexpr std::array<uint8_t, 2> k17{0x35, 0x2A};

struct Layout {
  std::vector<RECT> displays;  // as Windows must enumerate them
  std::vector<ScreenPlan> screens;
};

// The monitors match the runner's MONITORS strings in CMakeLists.txt.
const std::map<int, Layout>& Layouts() {
  static const std::map<int, Layout> layouts = {
      // Two screens on the one display, the second identified only on its second attempt.
      {1, {{{0, 0, 1024, 768}}, {{1, k15, 1, 0}, {2, k12, 2, 0}}}},
      // A monitor left of the primary; a screen that never answers the size query, on no display.
      {2,
       {{{0, 0, 1024, 768}, {-1280, 0, 0, 1024}},
        {{1, k15, 1, 1}, {2, k17, 1, 0}, {1, std::nullopt, 1, std::nullopt}}}},
      // A monitor above the primary and one to its right. The screen that never answers sits on
      // the primary, so the first prompt finds it; the 12-inch screen's display is never asked.
      {3,
       {{{0, 0, 1024, 768}, {0, -1024, 1280, 0}, {1024, 0, 2048, 768}},
        {{1, k12, 1, 2}, {2, k15, 3, 1}, {2, std::nullopt, 1, 0}}}},
  };
  return layouts;
}

// Settings blocks no load would leave, distinct per screen, so that a mix-up shows.
sim::ScreenSetup SiteScreen(const ScreenPlan& plan, int index) {
  sim::ScreenSetup screen;
  screen.diagnostics = plan.diagnostics;
  screen.size_answer = plan.size_answer;
  screen.answer_on_attempt = plan.answer_on_attempt;
  const int32_t k = index + 1;
  screen.calibration = halvo::Calibration{};
  screen.calibration.HalvoDx = 100 * k;
  screen.calibration.OffsetY = -7 * k;
  screen.calibration.DriverWords[0] = 0x5A000000 + k;
  screen.boundary = {4095 - k, k, 4000 - k, 2 * k, {11 * k, 12 * k}, 1};
  screen.beep = {0, 800 + k, 20 * k};
  screen.drag_delay = {{k, 2 * k, 3 * k}};
  screen.right_click_on_hold = {{1, k, 3, 4, 5, 6, 70 + k}};
  screen.mouse_mode = static_cast<uint16_t>(k);
  return screen;
}

std::string Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

std::optional<Json> ReadJson(const std::string& path) {
  Json json = Json::parse(Text(path), nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

sim::DriverSetup DriverOf(const Json& rig) {
  const nlohmann::json driver = nlohmann::json::parse(rig.at("driver").dump());
  return sim::DriverStateJson::Read(sim::RigValue(driver, "/driver"));
}

void SetDoubleClick(int width, int height, UINT time) {
  SystemParametersInfoA(SPI_SETDOUBLECLKWIDTH, static_cast<UINT>(width), nullptr, SPIF_SENDCHANGE);
  SystemParametersInfoA(SPI_SETDOUBLECLKHEIGHT, static_cast<UINT>(height), nullptr,
                        SPIF_SENDCHANGE);
  SetDoubleClickTime(time);
}

// The display scaling the runner gave the prefix (SUITE_WINE_LOGPIXELS; 96 is 100 %): every
// display's effective DPI, as this per-monitor aware test and a capture read it.
int RunnerDpi() {
  const char* const logPixels = std::getenv("SUITE_WINE_LOGPIXELS");
  return logPixels != nullptr && *logPixels != '\0' ? std::atoi(logPixels) : 96;
}

Json RegistryOf(const Json& rig) { return rig.contains("registry") ? rig["registry"] : Json(); }

// Runs a Windows program to its end, its standard error into a file when one is named; the exit
// code, or nothing when it did not end in time.
std::optional<DWORD> RunWindows(const std::string& commandLine, const std::string& directory = "",
                                const std::string& errors = "") {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE errorFile = INVALID_HANDLE_VALUE;
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  if (!errors.empty()) {
    errorFile = CreateFileA(errors.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = errorFile;
  }
  PROCESS_INFORMATION info{};
  std::string writable = commandLine;
  const BOOL started =
      CreateProcessA(nullptr, writable.data(), nullptr, nullptr, TRUE, 0, nullptr,
                     directory.empty() ? nullptr : directory.c_str(), &startup, &info);
  if (errorFile != INVALID_HANDLE_VALUE) CloseHandle(errorFile);
  if (!started) return std::nullopt;
  std::optional<DWORD> code;
  if (WaitForSingleObject(info.hProcess, kRunTimeoutMs) == WAIT_OBJECT_0) {
    DWORD exitCode = 0;
    GetExitCodeProcess(info.hProcess, &exitCode);
    code = exitCode;
  } else {
    TerminateProcess(info.hProcess, 1);
  }
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  return code;
}

class RigReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Layouts().contains(g_layout)) << "no layout " << g_layout;
    layout_ = Layouts().at(g_layout);
    ASSERT_EQ(MonitorRects().size(), layout_.displays.size())
        << "the runner did not lay out the monitors asked for";
    // One folder per layout, test and scaling: the scalings' runs go side by side.
    hostWork_ = std::string(REPLAY_WORK_DIR) + "/" + std::to_string(g_layout) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    if (RunnerDpi() != 96) hostWork_ += "-" + std::to_string(RunnerDpi()) + "dpi";
    work_ = WindowsPath(hostWork_);
    std::error_code error;
    std::filesystem::create_directories(work_, error);
    driverState_ = work_ + "\\driver.json";
    ASSERT_TRUE(
        SetEnvironmentVariableA(driver::StateFile::kEnvironmentVariable, driverState_.c_str()));
    CreateDirectoryA(kDriverFolder, nullptr);
    RemoveDriverFiles();
    original_ = {GetSystemMetrics(SM_CXDOUBLECLK), GetSystemMetrics(SM_CYDOUBLECLK),
                 static_cast<int>(GetDoubleClickTime())};
    wine_tests::RemoveSuiteRegistryEntries();
  }

  void TearDown() override {
    KillAll("Quorix.exe");
    SetDoubleClick(original_[0], original_[1], static_cast<UINT>(original_[2]));
    wine_tests::RemoveSuiteRegistryEntries();
    for (const char* file : {kConfigPath, kMarker, kDetector}) DeleteFileA(file);
    RemoveDriverFiles();
  }

  // The driver kit and Pelmar copied into the driver's folder by a test.
  static void RemoveDriverFiles() {
    for (const char* name : {kPubIf, kIntf, "Pelmar.exe"}) {
      DeleteFileA((std::string(kDriverFolder) + "\\" + name).c_str());
    }
  }

  static void SetString(const char* key, const char* name, const std::string& data) {
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &handle, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>(data.size() + 1));
    RegCloseKey(handle);
  }

  static void SetDword(const char* key, const char* name, DWORD data) {
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &handle, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
    RegCloseKey(handle);
  }

  // The site: the driver's screens, Pelmar, the configuration file and an old marker, the
  // double-click settings, an earlier installation's registry entries and a running detector.
  void LayOutSite(const std::vector<sim::DriverFault>& faults = {}) {
    site_ = sim::DriverSetup{};
    site_.faults = faults;
    for (size_t i = 0; i < layout_.screens.size(); ++i) {
      site_.screens.push_back(SiteScreen(layout_.screens[i], static_cast<int>(i)));
    }
    ASSERT_TRUE(driver::StateFile(driverState_).Save(site_));
    ASSERT_TRUE(WriteText(kConfigPath, kConfiguration));
    ASSERT_TRUE(WriteText(kMarker, ""));
    SetDoubleClick(kSiteClickWidth, kSiteClickHeight, kSiteClickTime);
    SetString(installer::kInstallerKey, installer::kConfigurationValue, kConfigPath);
    SetString(installer::kRunKey, installer::kDetectorValue, std::string("\"") + kDetector + "\"");
    SetString(installer::kServiceKey, "Start", "system");
    SetDword("SOFTWARE\\Norvik", "Level", 4294967295u);
    ASSERT_TRUE(CopyFileA(WindowsPath(DETECTOR_STANDIN).c_str(), kDetector, FALSE));
    ASSERT_TRUE(CopyFileA(PelmarPath().c_str(),
                          (std::string(kDriverFolder) + "\\Pelmar.exe").c_str(), FALSE));
    ASSERT_TRUE(InstallDriverLibraries());
    ASSERT_TRUE(StartDetector());
  }

  // The real Pelmar.exe at `exe` on a computer where it finds no screen: the message it shows,
  // answered, and its exit code.
  static void RunPelmarFindingNoScreens(const std::string& exe, std::optional<DWORD>& exitCode) {
    PelmarProcess pelmar;
    ASSERT_TRUE(pelmar.Start(exe, ""));
    const std::optional<std::string> message =
        pelmar.AnswerMessageBox(kNoScreensCaption, kMessageTimeoutMs);
    ASSERT_TRUE(message.has_value()) << "no message from " << exe;
    EXPECT_NE(message->find("No touch screens were found!"), std::string::npos) << *message;
    ASSERT_TRUE(pelmar.WaitForEnd(kRunTimeoutMs));
    exitCode = pelmar.ExitCode();
  }

  // touchrig's Pelmar on a rig whose driver is not installed: the message, and nothing else.
  static void ExpectReplayFindsNoScreens(const Json& result) {
    Json seen = Json::array();
    for (const Json& event : result["events"]) {
      if (event["what"] != "exit") seen.push_back(event["what"]);
      if (event["what"] == "message_box") {
        EXPECT_EQ(event["caption"], kNoScreensCaption);
      }
    }
    EXPECT_EQ(seen, Json::array({"message_box"}));
    EXPECT_EQ(result["exit_code"], 0);
    EXPECT_EQ(result["screens"], Json::array());
    const std::vector<std::string> files = result["files"];
    EXPECT_EQ(std::count(files.begin(), files.end(), kMarker), 0);
  }

  static bool StartDetector() {
    PROCESS_INFORMATION process{};
    if (!StartProcess(std::string("\"") + kDetector + "\"", process)) return false;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return true;
  }

  // RigCapture.exe into work_\<name>.json; the rig, its exit code and its standard error.
  struct Captured {
    std::optional<DWORD> exitCode;
    std::optional<Json> rig;
    std::string errors;
  };
  Captured Capture(const std::string& name) {
    const std::string rig = work_ + "\\" + name + ".json";
    const std::string errors = work_ + "\\" + name + ".err";
    DeleteFileA(rig.c_str());
    Captured captured;
    captured.exitCode =
        RunWindows("\"" + WindowsPath(RIGCAPTURE_EXE) + "\" \"" + rig + "\"", "", errors);
    captured.rig = ReadJson(rig);
    captured.errors = Text(errors);
    return captured;
  }

  // A copy of RigCapture.exe alone in a folder of its own, as on a technician's USB stick.
  std::string Stick(const std::string& name) {
    const std::string folder = work_ + "\\" + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    // What an earlier run left there.
    for (const char* file : {"\\rig.json", "\\a.json", "\\b.json"}) {
      DeleteFileA((folder + file).c_str());
    }
    EXPECT_TRUE(CopyFileA(WindowsPath(RIGCAPTURE_EXE).c_str(),
                          (folder + "\\RigCapture.exe").c_str(), FALSE));
    return folder;
  }

  // RigCapture.exe from `folder`, run there with `arguments`; its rig.json there.
  static Captured CaptureFrom(const std::string& folder, const std::string& arguments = "") {
    Captured captured;
    const std::string errors = folder + "\\capture.err";
    captured.exitCode =
        RunWindows("\"" + folder + "\\RigCapture.exe\" " + arguments, folder, errors);
    captured.rig = ReadJson(folder + "\\rig.json");
    captured.errors = Text(errors);
    return captured;
  }

  // A library of this build's simulated driver kit into the driver's folder under `name`.
  static void InstallDriverFile(const char* file, const char* name) {
    const std::string kit = WindowsPath(RIGCAPTURE_EXE);
    const std::string from = kit.substr(0, kit.find_last_of('\\') + 1) + file;
    ASSERT_TRUE(CopyFileA(from.c_str(), (std::string(kDriverFolder) + "\\" + name).c_str(), 0))
        << from;
  }

  // The native touchrig on a rig; its result. Wine starts a Linux program but cannot wait for
  // it, so the shell leaves touchrig's exit status in a file and the test waits for that.
  std::optional<Json> RunTouchrig(const std::string& program, const Json& rig,
                                  const std::string& name, const std::string& arguments = "") {
    const std::string touchrig = WindowsPath(TOUCHRIG);
    if (!Exists(touchrig)) {
      ADD_FAILURE() << "the native touchrig is missing at " << TOUCHRIG
                    << ": build the native preset first (cmake --build --preset native --target "
                       "touchrig)";
      return std::nullopt;
    }
    const std::string host = hostWork_ + "/" + name;
    EXPECT_TRUE(WriteText(WindowsPath(host + ".rig.json"), rig.dump(2)));
    const std::string status = WindowsPath(host + ".status");
    DeleteFileA(status.c_str());
    std::string command = "'" + std::string(TOUCHRIG) + "' " + program + " '" + host +
                          ".rig.json' --quiet --result '" + host + ".result.json'";
    if (!arguments.empty()) command += " --args '" + arguments + "'";
    PROCESS_INFORMATION process{};
    if (!StartProcess("/bin/sh -c \"" + command + " 2>'" + host + ".err'; echo $? >'" + host +
                          ".status.new'; mv '" + host + ".status.new' '" + host + ".status'\"",
                      process)) {
      ADD_FAILURE() << "cannot start touchrig through /bin/sh";
      return std::nullopt;
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    const ULONGLONG deadline = GetTickCount64() + kRunTimeoutMs;
    while (!Exists(status) && GetTickCount64() < deadline) Sleep(kPollMs);
    if (!Exists(status)) {
      ADD_FAILURE() << "touchrig did not end within " << kRunTimeoutMs << " ms";
      return std::nullopt;
    }
    EXPECT_EQ(Text(status), "0\n") << Text(WindowsPath(host + ".err"));
    return ReadJson(WindowsPath(host + ".result.json"));
  }

  void ExpectPelmarEndsAlike();

  Layout layout_;
  std::string hostWork_;
  std::string work_;
  std::string driverState_;
  sim::DriverSetup site_;
  std::array<int, 3> original_{};
};

TEST_F(RigReplayTest, TheCaptureSaysWhatTheComputerHoldsAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(LayOutSite());
  const std::string stateBefore = Text(driverState_);

  const Captured captured = Capture("capture");
  ASSERT_EQ(captured.exitCode, std::optional<DWORD>(0));
  ASSERT_TRUE(captured.rig.has_value());
  EXPECT_EQ(captured.errors, "") << "everything could be read";
  const Json& rig = *captured.rig;

  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, MAX_PATH);
  EXPECT_EQ(rig["program_files"], "C:\\Program Files");
  EXPECT_EQ(rig["windows_folder"], windows);
  // The capture inherits this process's environment.
  const char* const searchPath = std::getenv("PATH");
  ASSERT_NE(searchPath, nullptr);
  EXPECT_EQ(rig["path"], Json(platform::SplitSearchPath(searchPath)));
  EXPECT_FALSE(rig["path"].empty());

  ASSERT_EQ(rig["displays"].size(), layout_.displays.size());
  for (size_t p = 0; p < layout_.displays.size(); ++p) {
    SCOPED_TRACE("display " + std::to_string(p));
    const RECT& r = layout_.displays[p];
    const Json& d = rig["displays"][p];
    EXPECT_EQ(d["device"], "\\\\.\\DISPLAY" + std::to_string(p + 1));
    EXPECT_EQ(d["rect"], Json::array({r.left, r.top, r.right, r.bottom}));
    EXPECT_EQ(d["flags"], p == 0 ? 1 : 0);
    EXPECT_EQ(d["mode"], Json::array({r.right - r.left, r.bottom - r.top}));
    EXPECT_EQ(d["dpi"], RunnerDpi());
    HMONITOR monitor = MonitorFromRect(&r, MONITOR_DEFAULTTONULL);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoA(monitor, &info));
    const RECT& w = info.rcWork;
    EXPECT_EQ(d["work"], Json::array({w.left, w.top, w.right, w.bottom}));
  }

  // Every block as the driver holds it; the size answers as the screens gave them.
  const sim::DriverSetup driver = DriverOf(rig);
  EXPECT_EQ(driver.screen_info_result, 0);
  ASSERT_EQ(driver.screens.size(), site_.screens.size());
  for (size_t i = 0; i < site_.screens.size(); ++i) {
    SCOPED_TRACE("screen " + std::to_string(i));
    const Json& raw = rig["driver"]["screens"][i];
    EXPECT_TRUE(raw["mounted_on"].is_null());
    EXPECT_TRUE(raw.contains("_mounted_on")) << "the technician is told to fill it in";
    sim::ScreenSetup expected = site_.screens[i];
    if (!expected.size_answer) expected.answer_on_attempt = 1;
    EXPECT_EQ(sim::DriverStateJson::Write({0, {driver.screens[i]}, {}}),
              sim::DriverStateJson::Write({0, {expected}, {}}));
  }

  EXPECT_EQ(
      rig["double_click"],
      Json({{"width", kSiteClickWidth}, {"height", kSiteClickHeight}, {"time", kSiteClickTime}}));
  EXPECT_EQ(rig["files"], Json({{kConfigPath, kConfiguration}, {kMarker, ""}}));
  EXPECT_EQ(RegistryOf(rig),
            Json({{"HKLM\\SOFTWARE\\Norvik", {{"Level", 4294967295u}}},
                  {std::string("HKLM\\") + installer::kInstallerKey,
                   {{installer::kConfigurationValue, kConfigPath}}},
                  {std::string("HKLM\\") + installer::kRunKey,
                   {{installer::kDetectorValue, std::string("\"") + kDetector + "\""}}},
                  {std::string("HKLM\\") + installer::kServiceKey, Json::object()}}));
  EXPECT_EQ(rig["programs"], Json({{kDetector, {{"kind", "detector"}}}}));
  EXPECT_EQ(rig["module"], std::string(kDriverFolder) + "\\Pelmar.exe");
  EXPECT_EQ(rig["processes"], Json::array({{{"path", kDetector}}}));

  // It only read: the driver's state, the settings and the detector are as they were.
  EXPECT_EQ(Text(driverState_), stateBefore);
  EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), kSiteClickWidth);
  EXPECT_EQ(GetDoubleClickTime(), kSiteClickTime);
  EXPECT_EQ(ProcessesNamed("Quorix.exe").size(), 1u);
}

TEST_F(RigReplayTest, WhatCannotBeReadIsReportedAndARigIsStillWritten) {
  // No driver state: the kit's driver fails the screen count. No configuration file, no
  // detector, no suite key.
  DeleteFileA(driverState_.c_str());
  const Captured captured = Capture("unreadable");
  ASSERT_EQ(captured.exitCode, std::optional<DWORD>(0));
  ASSERT_TRUE(captured.rig.has_value());
  EXPECT_EQ((*captured.rig)["driver"]["screen_info_result"], kNoState);
  EXPECT_EQ((*captured.rig)["driver"]["screens"], Json::array());
  EXPECT_EQ((*captured.rig)["processes"], Json::array());
  EXPECT_FALSE(
      RegistryOf(*captured.rig).contains(std::string("HKLM\\") + installer::kInstallerKey));
  EXPECT_NE(captured.errors.find("RigCapture: HalvoGetScreenInfo failed with status 8208"),
            std::string::npos)
      << captured.errors;
  EXPECT_NE(captured.errors.find("TOUCHCFG.TXT cannot be read"), std::string::npos);

  // Nowhere to write: exit code 1.
  EXPECT_EQ(RunWindows("\"" + WindowsPath(RIGCAPTURE_EXE) + "\" C:\\no-such-folder\\rig.json"),
            std::optional<DWORD>(1));
}

nlohmann::json SuiteRegistry(const Json& registry);

// Pelmar's load on the real computer and on the rig captured before it. Real and virtual time
// stamps cannot agree by nature, so prompts are compared by their order, display, result and
// touch point only.
void RigReplayTest::ExpectPelmarEndsAlike() {
  // The real load must leave the marker itself.
  DeleteFileA(kMarker);
  const Captured captured = Capture("before");
  ASSERT_TRUE(captured.rig.has_value());

  // What the technician adds: where each screen is mounted, and a person who touches the
  // screen mounted on each prompted display.
  // The rig as captured, its comments included: touchrig takes them as they stand.
  Json rig = *captured.rig;
  for (const Json& display : rig["displays"]) EXPECT_EQ(display["dpi"], RunnerDpi());
  for (size_t i = 0; i < layout_.screens.size(); ++i) {
    const std::optional<int>& on = layout_.screens[i].mounted_on;
    rig["driver"]["screens"][i]["mounted_on"] = on ? Json(*on) : Json(nullptr);
  }
  rig["user"] = Json::array();
  for (size_t n = 0; n < layout_.screens.size() * layout_.displays.size(); ++n) {
    rig["user"].push_back({{"on", "prompt"}, {"touch", "mounted"}});
  }

  // The same person on the real computer: the first screen mounted on the prompted display.
  const auto screenOn = [this](int display) -> std::optional<int> {
    for (size_t i = 0; i < layout_.screens.size(); ++i) {
      if (layout_.screens[i].mounted_on == display) return static_cast<int>(i);
    }
    return std::nullopt;
  };
  const std::vector<PromptSeen> prompts = PromptedRun(MonitorRects()).Run(PelmarPath(), screenOn);
  const Captured after = Capture("after");
  ASSERT_TRUE(after.rig.has_value());

  const std::optional<Json> result = RunTouchrig("pelmar", rig, "pelmar");
  ASSERT_TRUE(result.has_value());

  // Every field of every screen, as the driver holds it (a capture misses what it cannot read).
  const std::optional<sim::DriverSetup> driverAfter = driver::StateFile(driverState_).Load();
  ASSERT_TRUE(driverAfter.has_value());
  // The result's note of the offsets a load kept from the driver is touchrig's report, no setting.
  Json resultScreens = (*result)["screens"];
  for (Json& screen : resultScreens) screen.erase("offsets_kept");
  // What no read reaches (a block whose read fails) is unknown to the capture, and stays so.
  EXPECT_EQ(rigcapture::RigCapture::Readable(resultScreens, site_.faults),
            rigcapture::RigCapture::Readable(
                sim::DriverStateJson::WriteScreens(driverAfter->screens), site_.faults));
  EXPECT_EQ((*result)["double_click"], (*after.rig)["double_click"]);
  Json filesAfter = (*captured.rig)["files"];
  filesAfter[kMarker] = "";
  EXPECT_EQ((*after.rig)["files"], filesAfter)
      << "the real load ran to its end and left its marker";
  const std::vector<std::string> files = (*result)["files"];
  EXPECT_EQ(std::count(files.begin(), files.end(), kMarker), 1) << "and the replayed one";
  EXPECT_EQ(SuiteRegistry((*result)["registry"]), SuiteRegistry(RegistryOf(*after.rig)));

  // Each prompt's display, result and, for a touch, where it landed: on the desktop and in the
  // prompt's client coordinates, as Pelmar reads it.
  Json real = Json::array();
  for (const PromptSeen& seen : prompts) {
    // As observed: a prompt that ended well before its ten-second count-down took a touch (0);
    // one that ran it out, or never ended, timed out (-1).
    const bool touched = seen.ended && seen.endedMs - seen.shownMs < kPromptCountdownMs / 2;
    Json prompt = {{"display", seen.display}, {"result", touched ? 0 : -1}};
    if (touched && seen.pressed) {
      const POINT& at = *seen.pressed;
      prompt["point"] = {at.x - seen.clientOrigin.x, at.y - seen.clientOrigin.y};
      prompt["desktop_point"] = {at.x, at.y};
    }
    real.push_back(prompt);
  }
  Json simulated = Json::array();
  for (const Json& event : (*result)["events"]) {
    if (event["what"] != "prompt_end") continue;
    Json prompt = {{"display", event["display"]}, {"result", event["result"]}};
    for (const char* key : {"point", "desktop_point"}) {
      if (event.contains(key)) prompt[key] = event[key];
    }
    simulated.push_back(prompt);
  }
  EXPECT_EQ(real, simulated) << "real " << real.dump() << "\nreplayed " << simulated.dump();
  if (layout_.displays.size() > 1) {
    EXPECT_FALSE(real.empty()) << "the association asked";
  }
}

TEST_F(RigReplayTest, PelmarOnTheComputerAndOnItsRigEndAlike) {
  ASSERT_NO_FATAL_FAILURE(LayOutSite());
  ExpectPelmarEndsAlike();
}

// A driver that fails the first screen's calibration read and the last screen's size query:
// the capture keeps the failures, and the replay fails where the computer did.
TEST_F(RigReplayTest, PelmarOnAFaultyDriverAndOnItsRigEndAlike) {
  const int32_t last = static_cast<int32_t>(layout_.screens.size()) - 1;
  const std::vector<sim::DriverFault> faults = {{"HalvoGetCalibrationData", 0x77, 0, 1, {}},
                                                {"HalvoIF_SendTouchsetCommand", 0x78, last, 1, {}}};
  ASSERT_NO_FATAL_FAILURE(LayOutSite(faults));
  const Captured captured = Capture("faulty");
  ASSERT_TRUE(captured.rig.has_value());
  EXPECT_EQ(DriverOf(*captured.rig).faults, faults);
  EXPECT_FALSE((*captured.rig)["driver"]["screens"][0].contains("calibration"));
  EXPECT_NE(captured.errors.find("HalvoGetCalibrationData failed for screen 0 with status 119"),
            std::string::npos)
      << captured.errors;
  ExpectPelmarEndsAlike();
}

// A technician's computer without the driver: RigCapture runs from a folder of its own, writes
// what it can, and says the driver is missing; Pelmar, there and on the rig, finds no screens and
// ends with 0.
TEST_F(RigReplayTest, WithoutTheDriverTheCaptureRunsAndPelmarFindsNoScreensOnEitherSide) {
  ASSERT_NO_FATAL_FAILURE(LayOutSite());
  RemoveDriverLibraries();
  DeleteFileA(kMarker);
  const std::string stick = Stick("stick");
  ASSERT_TRUE(CopyFileA(PelmarPath().c_str(), (stick + "\\Pelmar.exe").c_str(), FALSE));

  const Captured captured = CaptureFrom(stick);
  ASSERT_EQ(captured.exitCode, std::optional<DWORD>(0)) << captured.errors;
  ASSERT_TRUE(captured.rig.has_value());
  const Json& rig = *captured.rig;
  EXPECT_EQ(rig["driver"]["installed"], false);
  EXPECT_EQ(rig["displays"].size(), layout_.displays.size());
  EXPECT_EQ(rig["files"][kConfigPath], kConfiguration);
  EXPECT_EQ(rig["processes"], Json::array({{{"path", kDetector}}}));
  EXPECT_NE(captured.errors.find("RigCapture: the touch driver cannot be loaded: HalvoPubIf.dll "
                                 "is in none of"),
            std::string::npos)
      << captured.errors;
  EXPECT_EQ(rig["_problems"].size(), 1u) << rig["_problems"].dump();

  // An existing rig is never overwritten; the usage writes nothing; two paths are refused.
  const std::string written = Text(stick + "\\rig.json");
  const Captured again = CaptureFrom(stick);
  EXPECT_EQ(again.exitCode, std::optional<DWORD>(1));
  EXPECT_NE(again.errors.find("rig.json exists already"), std::string::npos) << again.errors;
  EXPECT_EQ(Text(stick + "\\rig.json"), written);
  for (const char* usage : {"/?", "-h"}) {
    EXPECT_EQ(CaptureFrom(stick, usage).exitCode, std::optional<DWORD>(0)) << usage;
  }
  EXPECT_EQ(CaptureFrom(stick, "a.json b.json").exitCode, std::optional<DWORD>(1));
  for (const char* name : {"\\a.json", "\\b.json"}) EXPECT_FALSE(Exists(stick + name));
  EXPECT_EQ(Text(stick + "\\rig.json"), written);

  std::optional<DWORD> real;
  ASSERT_NO_FATAL_FAILURE(RunPelmarFindingNoScreens(stick + "\\Pelmar.exe", real));
  ASSERT_TRUE(real.has_value());
  const std::optional<Json> result = RunTouchrig("pelmar", rig, "nodriver");
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ((*result)["exit_code"], static_cast<int>(*real));
  ExpectReplayFindsNoScreens(*result);
  EXPECT_FALSE(Exists(kMarker)) << "the real Pelmar ran no load";
}

// RigCapture run from elsewhere finds the driver in its folder under Program Files; a library
// there that lacks an operation is a driver that cannot be loaded, and Pelmar finds no screens,
// there and on the rig.
TEST_F(RigReplayTest, TheCaptureFindsTheDriversFolderAndRefusesALibraryLackingAnOperation) {
  ASSERT_NO_FATAL_FAILURE(LayOutSite());
  ASSERT_NO_FATAL_FAILURE(InstallDriverFile(kPubIf, kPubIf));
  ASSERT_NO_FATAL_FAILURE(InstallDriverFile(kIntf, kIntf));
  const std::string stick = Stick("elsewhere");
  const Captured captured = CaptureFrom(stick);
  ASSERT_EQ(captured.exitCode, std::optional<DWORD>(0)) << captured.errors;
  ASSERT_TRUE(captured.rig.has_value());
  EXPECT_EQ(DriverOf(*captured.rig).screens.size(), site_.screens.size());
  EXPECT_EQ((*captured.rig)["driver"]["_library"],
            std::string(kDriverFolder) + "\\" + kPubIf + ", " + kDriverFolder + "\\" + kIntf);

  // HalvoIntf.dll in HalvoPubIf.dll's place: none of the screen operations is exported.
  DeleteFileA(kMarker);
  ASSERT_NO_FATAL_FAILURE(InstallDriverFile(kIntf, kPubIf));
  const std::string other = Stick("lacking");
  const Captured lacking = CaptureFrom(other);
  ASSERT_EQ(lacking.exitCode, std::optional<DWORD>(0)) << lacking.errors;
  ASSERT_TRUE(lacking.rig.has_value());
  EXPECT_EQ((*lacking.rig)["driver"]["installed"], false);
  EXPECT_NE(lacking.errors.find("HalvoPubIf.dll does not export HalvoGetScreenInfo"),
            std::string::npos)
      << lacking.errors;

  std::optional<DWORD> real;
  ASSERT_NO_FATAL_FAILURE(RunPelmarFindingNoScreens(InDriverFolder("Pelmar.exe"), real));
  EXPECT_EQ(real, std::optional<DWORD>(0));
  EXPECT_FALSE(Exists(kMarker)) << "the real Pelmar ran no load";
  const std::optional<Json> result = RunTouchrig("pelmar", *lacking.rig, "lacking");
  ASSERT_TRUE(result.has_value());
  ExpectReplayFindsNoScreens(*result);
}

// A library lacking only a set operation: RigCapture never makes a set, but Pelmar needs every
// operation and finds no screens there, so the capture says the driver is not installed.
TEST_F(RigReplayTest, ALibraryLackingOnlyASetOperationIsADriverNotInstalled) {
  ASSERT_NO_FATAL_FAILURE(LayOutSite());
  const std::string pubif = std::string(kDriverFolder) + "\\" + kPubIf;
  ASSERT_TRUE(CopyFileA(WindowsPath(PUBIF_LACKING_SETBEEP).c_str(), pubif.c_str(), FALSE));
  ASSERT_NO_FATAL_FAILURE(InstallDriverFile(kIntf, kIntf));
  const Captured captured = CaptureFrom(Stick("lackingset"));
  ASSERT_EQ(captured.exitCode, std::optional<DWORD>(0)) << captured.errors;
  ASSERT_TRUE(captured.rig.has_value());
  const std::string why =
      pubif +
      " does not export HalvoSetBeep, which Pelmar needs: Pelmar finds no touch screens here";
  EXPECT_EQ((*captured.rig)["driver"], Json({{"installed", false}, {"_installed", why}}));
  EXPECT_NE(captured.errors.find(why), std::string::npos) << captured.errors;

  std::optional<DWORD> real;
  ASSERT_NO_FATAL_FAILURE(RunPelmarFindingNoScreens(InDriverFolder("Pelmar.exe"), real));
  EXPECT_EQ(real, std::optional<DWORD>(0));
  const std::optional<Json> result = RunTouchrig("pelmar", *captured.rig, "lackingset");
  ASSERT_TRUE(result.has_value());
  ExpectReplayFindsNoScreens(*result);
}

// The suite's registry entries, as a rig holds them and as touchrig's result lists every key.
nlohmann::json SuiteRegistry(const Json& registry) {
  const std::vector<std::string> suiteKeys = {"SOFTWARE\\Norvik", installer::kInstallerKey,
                                              installer::kRunKey, installer::kServiceKey};
  // Unordered: the platform lists values in its order, touchrig sorts them.
  nlohmann::json suite = nlohmann::json::object();
  for (const std::string& key : suiteKeys) {
    for (const auto& [path, values] : registry.items()) {
      if (!common::EqualIgnoringAsciiCase(path, "HKLM\\" + key)) continue;
      nlohmann::json kept = nlohmann::json::object();
      for (const auto& [name, data] : values.items()) {
        if (key != installer::kRunKey || name == installer::kDetectorValue) kept[name] = data;
      }
      suite["HKLM\\" + key] = kept;
    }
  }
  return suite;
}

// Kestrum's install and then its removal against the real registry with the stand-ins, and the
// same on each captured rig.
TEST_F(RigReplayTest, KestrumOnTheComputerAndOnItsRigEndAlike) {
  const std::string setup = work_ + "\\Setup";
  const std::string elsewhere = work_ + "\\Elsewhere";
  for (const std::string& folder : {setup, elsewhere}) CreateDirectoryA(folder.c_str(), nullptr);
  ASSERT_TRUE(CopyFileA(WindowsPath(KESTRUM_EXE).c_str(), (setup + "\\Kestrum.exe").c_str(), 0));
  ASSERT_TRUE(
      CopyFileA(WindowsPath(DRIVER_SETUP_STANDIN).c_str(), (setup + "\\Halvo.exe").c_str(), 0));
  ASSERT_TRUE(CopyFileA(WindowsPath(PELMAR_STANDIN).c_str(), (setup + "\\Pelmar.exe").c_str(), 0));
  ASSERT_TRUE(CopyFileA(WindowsPath(DETECTOR_STANDIN).c_str(), kDetector, FALSE));
  // A detector running as an earlier installation left it, started from its logon entry.
  SetString(installer::kRunKey, installer::kDetectorValue, std::string("\"") + kDetector + "\"");
  ASSERT_TRUE(StartDetector());

  // What the rig cannot know from the computer: what the programs on the setup medium do.
  const Json medium = {{setup + "\\Kestrum.exe", "kestrum"},
                       {setup + "\\Halvo.exe", {{"kind", "driver_setup"}}},
                       {setup + "\\Pelmar.exe", "idle"}};
  for (const std::string arguments : {"/s", "/u"}) {
    SCOPED_TRACE("Kestrum " + arguments);
    const std::string name = arguments == "/s" ? "install" : "removal";
    const Captured before = Capture(name + "-before");
    ASSERT_TRUE(before.rig.has_value());
    Json rig = *before.rig;
    EXPECT_TRUE(rig["programs"].contains(kDetector)) << "the running detector is captured";
    for (const auto& [path, program] : medium.items()) rig["programs"][path] = program;
    rig["module"] = setup + "\\Kestrum.exe";
    rig["cwd"] = elsewhere;

    Json started;
    {
      const StandInJournal journal(work_ + "\\" + name + ".journal");
      EXPECT_EQ(RunWindows("\"" + setup + "\\Kestrum.exe\" " + arguments, elsewhere),
                std::optional<DWORD>(0));
      started = journal.Events();
    }
    const Captured after = Capture(name + "-after");
    ASSERT_TRUE(after.rig.has_value());
    const std::optional<Json> result = RunTouchrig("kestrum", rig, name, arguments);
    ASSERT_TRUE(result.has_value());

    EXPECT_EQ(SuiteRegistry((*result)["registry"]), SuiteRegistry(RegistryOf(*after.rig)));
    // Both sides doing nothing would agree too.
    EXPECT_NE(SuiteRegistry(RegistryOf(*after.rig)), SuiteRegistry(RegistryOf(rig)));
    EXPECT_EQ((*result)["exit_code"], 0);

    // The programs it started and terminated, in order.
    Json replayed = Json::array();
    for (const Json& event : (*result)["events"]) {
      if (event["what"] != "start" && event["what"] != "start_failed" &&
          event["what"] != "terminate") {
        continue;
      }
      Json kept = Json::object();
      for (const char* key : {"what", "command_line", "cwd", "wait", "image"}) {
        if (event.contains(key)) kept[key] = event[key];
      }
      replayed.push_back(kept);
    }
    EXPECT_EQ(started, replayed) << "real " << started.dump() << "\nreplayed " << replayed.dump();
  }
  // The removal took the driver away: Kestrum's entries went with it, on both.
  const std::optional<Json> end = Capture("end").rig;
  ASSERT_TRUE(end.has_value());
  EXPECT_FALSE(RegistryOf(*end).contains(std::string("HKLM\\") + installer::kInstallerKey));
}

}  // namespace
}  // namespace wine_tests

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc > 1) wine_tests::g_layout = std::atoi(argv[1]);
  return RUN_ALL_TESTS();
}
