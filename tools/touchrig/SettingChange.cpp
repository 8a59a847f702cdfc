/*
 * Compares two settings trees by flattening each into a map from dotted names to values and
 * listing the names whose values differ, in name order.
 */
#include "tools/touchrig/SettingChange.h"

#include <map>

namespace touchrig {
namespace {

using Json = nlohmann::ordered_json;

void Flatten(const Json& value, const std::string& name, std::map<std::string, Json>& fields) {
  // Anything but an object is a leaf, so an array is compared whole. {"calibration": {"HalvoDx":
  // 3980}} becomes calibration.HalvoDx with 3980.
  if (!value.is_object()) {
    fields[name] = value;
    return;
  }
  for (const auto& [key, item] : value.items()) {
    Flatten(item, name.empty() ? key : name + "." + key, fields);
  }
}

}  // namespace

std::vector<SettingChange> SettingChange::Between(const Json& before, const Json& after,
                                                  std::optional<size_t> screen,
                                                  const std::string& prefix) {
  std::map<std::string, Json> was, is;
  Flatten(before, prefix, was);
  Flatten(after, prefix, is);
  std::vector<SettingChange> changes;
  for (const auto& [field, value] : is) {
    // was[field] adds a null for a field that was absent before, so such a field is listed as null
    // -> value.
    if (was[field] != value) changes.push_back(SettingChange{screen, field, was[field], value});
  }
  return changes;
}

std::string SettingChange::StillChangesAt(int32_t logon) const {
  return field + " still changes at logon " + std::to_string(logon) + ": " + before.dump() +
         " -> " + after.dump();
}

}  // namespace touchrig
