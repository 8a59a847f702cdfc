#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace sim {

// A parser callback that refuses a key given twice in one object, where a plain parse would keep
// the last silently: throws RigError with the JSON pointer of the second one.
class DuplicateKeyCheck {
 public:
  bool operator()(int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed);

 private:
  // One object or array being parsed, and where in it the parser stands.
  struct Level {
    bool object = false;
    std::set<std::string> keys;
    std::string key;   // objects: the current member's key
    size_t index = 0;  // arrays: the current element's index
  };

  std::string PathTo(const std::string& key) const;

  std::vector<Level> levels_;
};

}  // namespace sim
