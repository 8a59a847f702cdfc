/*
 * Turns the current displays and touch screens into lines of text in a list box when the dialog
 * opens. Two tables built on the run's shared store supply the records, displays first and screens
 * after them. The tables live only while the report is filled, so the list keeps plain text, but
 * the rebuilt store stays behind for every other table of the run.
 */
#include "loader/display/EnvironmentInfo.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

#include "loader/display/DisplayTable.h"
#include "loader/resources/resource.h"
#include "loader/touch/HardwareType.h"
#include "loader/touch/TouchScreenTable.h"

namespace loader {
namespace {

// One report line at most, its terminating NUL included; longer ones are cut.
constexpr size_t kLineBufferSize = 1024;

// The values pass unchanged into C varargs, so each must already have the type its specifier
// expects: a C string for %s, a double for %f, an int for %i.
template <typename... Values>
std::string Line(const char* format, Values... values) {
  std::array<char, kLineBufferSize> buffer{};
  std::snprintf(buffer.data(), buffer.size(), format, values...);
  return buffer.data();
}

// Shares are 32-bit fractions, widened before they become percentages: 0.5555556 reads
// 55.555558.
double Percent(float share) { return static_cast<double>(share) * 100.0; }

}  // namespace

EnvironmentInfo::EnvironmentInfo(platform::Platform& platform, DisplayStore& displays)
    : Dialog(platform.ui, IDD_ENVIRONMENT), platform_(platform), displays_(displays) {}

void EnvironmentInfo::DoDataExchange() { ReportList.Bind(ui(), Window(), IDC_ENVIRONMENT_LIST); }

// The list is bound before it is filled, since the report's lines go through that control.
bool EnvironmentInfo::OnInitDialog() {
  DoDataExchange();
  FillReport();
  return true;
}

void EnvironmentInfo::FillReport() {
  // The screens' table enumerates the displays, then this one enumerates them again; they are
  // destroyed in the reverse order.
  TouchScreenTable screens(platform_, displays_);
  // Both tables read one store, so the records shown come from this second enumeration; its
  // constructor also releases the contexts the first one created.
  DisplayTable displays(platform_, displays_);

  ReportList.AddString(Line("Number of Active Display Monitors : %i", displays.DisplayCount()));
  for (int32_t i = 0; i < displays.DisplayCount(); ++i) {
    const DisplayRecord& d = displays.Record(i);
    ReportList.AddString("");
    ReportList.AddString(Line("> Monitor ID : %s", d.MonitorInfo.DeviceName.c_str()));
    // The casts give %i the int it expects.
    ReportList.AddString(Line(" Display Resolution           : %ix%i",
                              static_cast<int>(d.DisplayMode.dmPelsWidth),
                              static_cast<int>(d.DisplayMode.dmPelsHeight)));
    // A display left of or above the primary one has negative coordinates, printed with their
    // sign, as in "-1280x0".
    ReportList.AddString(Line(" Virtual Screen Position      : %ix%i",
                              d.MonitorInfo.MonitorRect.left, d.MonitorInfo.MonitorRect.top));
    // Float rounding shows in the output: a share of 0.6 prints as 60.000002%.
    ReportList.AddString(Line(" X Axis Consumption           :  %f%%", Percent(d.WidthShare)));
    ReportList.AddString(Line(" Y Axis Consumption           :  %f%%", Percent(d.HeightShare)));
    // The label is part of the format string, so its own percent sign is doubled too.
    ReportList.AddString(Line(" X Axis left %% from left      :  %f%%", Percent(d.LeftEdgeShare)));
    ReportList.AddString(
        Line(" Y Axis Bottom %% from bottom  :  %f%%", Percent(d.BottomEdgeShare)));
    ReportList.AddString(Line(" X Axis right %% from right    :  %f%%", Percent(d.RightEdgeShare)));
    ReportList.AddString(Line(" Y Axis top %% from top        :  %f%%", Percent(d.TopEdgeShare)));
  }
  ReportList.AddString("");

  ReportList.AddString(Line("Number of Touch Screens : %i", screens.ScreenCount()));
  for (int32_t j = 0; j < screens.ScreenCount(); ++j) {
    const TouchScreenRecord& s = screens.ScreenRecord(j);
    ReportList.AddString("");
    // The temporary string behind c_str() lives until the whole statement ends, long enough for
    // Line to copy it.
    ReportList.AddString(Line("Hardware : %s", HardwareType(s.HardwareFlags).Text().c_str()));
    // The smallest corner comes first, then the largest, each as X by Y.
    ReportList.AddString(Line(" Virtual Screen Boundary      : %ix%i -- %ix%i", s.Boundary.MinX,
                              s.Boundary.MinY, s.Boundary.MaxX, s.Boundary.MaxY));
    // The calibration values are printed as the whole numbers held in the record, not as
    // percentages like the display shares.
    ReportList.AddString(Line(" X Offset                     : %i", s.Calibration.OffsetX));
    ReportList.AddString(Line(" X DX                         : %i", s.Calibration.HalvoDx));
    ReportList.AddString(Line(" Y Offset                     : %i", s.Calibration.OffsetY));
    ReportList.AddString(Line(" Y DX                         : %i", s.Calibration.HalvoDy));
  }
}

}  // namespace loader
