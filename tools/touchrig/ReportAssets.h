#pragma once

namespace touchrig {

// The style and the script of touchrig's fleet report page, inlined into every page: the page is
// opened from a stick, with nothing to fetch.
struct ReportAssets {
  static const char* const kStyle;
  static const char* const kScript;
};

}  // namespace touchrig
