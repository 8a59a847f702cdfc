#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace touchrig {

// touchrig's fleet report as one HTML page that needs nothing else: its style, its script, the
// report's data and every site's picture are in the page. The data is the report's result (see
// FleetReport::Result); `pictures` are the sites' SVGs in the same order, packed in groups and each
// made into an image only when its row is opened. Whatever came from the rigs stays data: no text
// of theirs can end a script or become markup, and a policy in the page forbids any other script
// and every fetch.
class ReportPage {
 public:
  // A fleet's pictures repeat one another: packed together a few dozen take little more room
  // than one, and a group unpacks in milliseconds.
  static constexpr size_t kPictureGroup = 64;

  static std::string Html(const nlohmann::ordered_json& result,
                          const std::vector<std::string>& pictures);
  // JSON as the content of a script element: no '<' that could end it or open markup.
  static std::string ScriptJson(const nlohmann::ordered_json& json);
};

}  // namespace touchrig
