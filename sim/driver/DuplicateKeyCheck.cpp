/*
 * Follows the parser with a stack of the objects and arrays now open, pushed at each start and
 * popped at each end, so a repeated key is caught while parsing and its path can be built from the
 * stack.
 */
#include "sim/driver/DuplicateKeyCheck.h"

#include "sim/driver/RigError.h"
#include "sim/driver/RigValue.h"

namespace sim {

bool DuplicateKeyCheck::operator()(int /*depth*/, nlohmann::json::parse_event_t event,
                                   nlohmann::json& parsed) {
  using Event = nlohmann::json::parse_event_t;
  switch (event) {
    case Event::object_start:
      levels_.push_back(Level{true, {}, {}, 0});
      break;
    case Event::array_start:
      levels_.push_back(Level{false, {}, {}, 0});
      break;
    case Event::key: {
      std::string key = parsed.get<std::string>();
      if (!levels_.back().keys.insert(key).second) {
        throw RigError(PathTo(key), "key \"" + key + "\" given twice in one object");
      }
      levels_.back().key = std::move(key);
      break;
    }
    case Event::object_end:
    case Event::array_end:
      levels_.pop_back();
      // The closed container was itself an element if an array surrounds it. In
      // [[1],{"a":1,"a":2}] this moves the index to 1, giving the path /1/a.
      if (!levels_.empty() && !levels_.back().object) ++levels_.back().index;
      break;
    case Event::value:
      if (!levels_.empty() && !levels_.back().object) ++levels_.back().index;
      break;
  }
  return true;
}

std::string DuplicateKeyCheck::PathTo(const std::string& key) const {
  std::string path;
  // Leaves out the innermost level, whose stored key is still the previous member's.
  for (size_t i = 0; i + 1 < levels_.size(); ++i) {
    const Level& level = levels_[i];
    path =
        level.object ? RigValue::Child(path, level.key) : path + "/" + std::to_string(level.index);
  }
  return RigValue::Child(path, key);
}

}  // namespace sim
