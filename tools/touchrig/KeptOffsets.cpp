/*
 * Turns a report of kept offsets into one event in the log and the screen's entry in the map,
 * replacing the entry of an earlier report.
 */
#include "tools/touchrig/KeptOffsets.h"

namespace touchrig {

void KeptOffsets::OnOffsetsKept(int32_t screen, bool offsetX, bool offsetY) {
  // Past this test the list has one or two names, so front() below is valid.
  if (!offsetX && !offsetY) return;
  std::vector<std::string>& kept = byScreen_[screen];
  kept.clear();
  if (offsetX) kept.push_back("OffsetX");
  if (offsetY) kept.push_back("OffsetY");
  const std::string names = kept.size() == 2 ? "OffsetX and OffsetY" : kept.front();
  sim::Event event;
  event.what = "offsets_kept";
  event.text = "screen " + std::to_string(screen) + " keeps the driver's " + names +
               ": the configuration file does not give " + (kept.size() == 2 ? "them" : "it");
  events_.Record(std::move(event));
}

}  // namespace touchrig
