#pragma once

#include <nlohmann/json.hpp>

namespace rigcapture::test {

// A rig without its comment keys (those starting with "_"), at every level: the rig loader may
// not take them inside a screen yet, and a comparison is about the data.
template <typename Json>
Json WithoutComments(const Json& value) {
  if (value.is_array()) {
    Json array = Json::array();
    for (const Json& item : value) array.push_back(WithoutComments(item));
    return array;
  }
  if (!value.is_object()) return value;
  Json object = Json::object();
  for (const auto& [key, item] : value.items()) {
    if (!key.starts_with("_")) object[key] = WithoutComments(item);
  }
  return object;
}

}  // namespace rigcapture::test
