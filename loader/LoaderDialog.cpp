#include "loader/LoaderDialog.h"

#include "loader/AboutDialog.h"
#include "loader/ConfigurationLoad.h"
#include "loader/display/EnvironmentInfo.h"
#include "loader/resources/resource.h"
#include "loader/touch/VideoAlignmentDialog.h"

namespace loader {
namespace {

constexpr int32_t kInitialProgress = 10;
constexpr int32_t kLoadStartProgress = 20;
// The load's share of the bar, split evenly between the screens.
constexpr int32_t kLoadProgressSpan = 80;

constexpr char kNoScreensText[] =
    "No touch screens were found! Please verify that the touch driver is installed.";
constexpr char kNoScreensCaption[] = "No Touch Screens Found!";
constexpr char kMarkerName[] = "Pelmar.ran";

}  // namespace

LoaderDialog::LoaderDialog(platform::Platform& platform, DisplayStore& displays)
    : Dialog(platform.ui, IDD_PELMAR_DIALOG),
      platform_(platform),
      displays_(displays),
      Folders(platform.shell),
      Screens(platform, displays),
      Displays(platform, displays) {}

bool LoaderDialog::OnInitDialog() {
  BindControls();
  DeleteMarkerFile();
  AddAboutToSystemMenu();
  LoadProgress.SetPos(kInitialProgress);

  if (Screens.ScreenCount() <= 0) {
    ui().ShowMessageBox(Window(), kNoScreensText, kNoScreensCaption,
                        {ui::MessageBoxIcon::kError, /*topmost=*/true});
    EndDialog(0);
    return false;
  }
  LoadProgress.SetStep(kLoadProgressSpan / Screens.ScreenCount());

  if (DebugMode) {
    AlignmentButton.Show();
    LoadButton.Show();
    EnvironmentButton.Show();
    return true;
  }
  ui().SetTimer(Window(), LoadDelayTimer::kId, LoadDelayTimer::kMilliseconds);
  return true;
}

void LoaderDialog::BindControls() {
  LoadProgress.Bind(ui(), Window(), IDC_LOAD_PROGRESS);
  LoadButton.Bind(ui(), Window(), IDC_LOAD_BUTTON);
  EnvironmentButton.Bind(ui(), Window(), IDC_ENVIRONMENT_BUTTON);
  SettingsButton.Bind(ui(), Window(), IDC_SETTINGS_BUTTON);
  AlignmentButton.Bind(ui(), Window(), IDC_ALIGNMENT_BUTTON);
}

void LoaderDialog::DeleteMarkerFile() {
  // A missing marker is the normal case; without a driver folder (SystemFolders' rule) or with a
  // path too long for its buffer there is no marker.
  if (const auto marker = Folders.DriverFolderFile(kMarkerName)) platform_.files.Remove(*marker);
}

void LoaderDialog::CreateMarkerFile() {
  // Its presence says that a load ran to its end; a marker that cannot be created says nothing.
  if (const auto marker = Folders.DriverFolderFile(kMarkerName)) {
    platform_.files.CreateEmpty(*marker);
  }
}

void LoaderDialog::LoadOptimizedConfiguration() {
  ConfigurationLoad(ui(), Window(), Screens, Displays, LoadProgress, ConfigPath, observer_).Run();
  CreateMarkerFile();
}

void LoaderDialog::AddAboutToSystemMenu() {
  if (!ui().HasSystemMenu(Window())) return;
  const std::string about = ui().LoadString(IDS_ABOUTBOX);
  if (about.empty()) return;
  ui().AppendSystemMenuSeparator(Window());
  ui().AppendSystemMenuItem(Window(), kAboutCommand, about);
}

void LoaderDialog::OnTimer(int id) {
  if (id != LoadDelayTimer::kId) return;
  ui().KillTimer(Window(), LoadDelayTimer::kId);
  LoadProgress.SetPos(kLoadStartProgress);
  LoadOptimizedConfiguration();
  EndDialog(0);
}

void LoaderDialog::OnButton(int control) {
  if (control == IDC_LOAD_BUTTON) {
    // The technician's load: the dialog stays, and the bar goes on from where it stands.
    LoadOptimizedConfiguration();
  } else if (control == IDC_ALIGNMENT_BUTTON) {
    VideoAlignmentDialog alignment(platform_, displays_);
    alignment.DoModal();
  } else if (control == IDC_ENVIRONMENT_BUTTON) {
    EnvironmentInfo report(platform_, displays_);
    report.DoModal();
  }
}

bool LoaderDialog::OnSystemCommand(uint32_t command) {
  if ((command & ui::kSystemCommandMask) != kAboutCommand) return false;
  AboutDialog about(ui());
  about.DoModal();
  return true;
}

}  // namespace loader
