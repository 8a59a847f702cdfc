/*
 * Checked reading of parsed JSON: each accessor tests the type first and throws a RigError with
 * the value's path, and each child gets its path from its parent's. A RigValue only points into
 * the parsed document, so the document must outlive it and every value taken from it.
 */
#include "sim/driver/RigValue.h"

#include <algorithm>

#include "sim/driver/RigError.h"

namespace sim {

namespace {

std::string TypeName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::number_float:
      return "a fractional number";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an integer";
    default:
      return "an unusable value";
  }
}

}  // namespace

bool RigValue::IsComment(std::string_view key) { return key.starts_with("_"); }

void RigValue::Fail(const std::string& why) const { throw RigError(path_, why); }

void RigValue::ExpectObject() const {
  if (!value_->is_object()) Fail("wrong type: expected an object, got " + TypeName(*value_));
}

void RigValue::ExpectKeys(std::initializer_list<std::string_view> known) const {
  ExpectObject();
  for (const auto& [key, unused] : value_->items()) {
    if (!IsComment(key) && std::find(known.begin(), known.end(), key) == known.end()) {
      std::string list;
      for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
      // Thrown directly because Fail would report the object's path, not that of the offending
      // key.
      throw RigError(Child(path_, key), "unknown key \"" + key + "\" (known: " + list +
                                            "; keys starting with _ are comments)");
    }
  }
}

// A key whose value is null is still found; callers for whom null means absent must test IsNull
// themselves.
std::optional<RigValue> RigValue::Find(std::string_view key) const {
  ExpectObject();
  auto it = value_->find(key);
  if (it == value_->end()) return std::nullopt;
  return RigValue(*it, Child(path_, key));
}

RigValue RigValue::At(std::string_view key) const {
  std::optional<RigValue> found = Find(key);
  // Fail does not return, so the dereference below is reached only with a value.
  if (!found) Fail("missing key \"" + std::string(key) + "\"");
  return *found;
}

std::vector<std::pair<std::string, RigValue>> RigValue::Members() const {
  ExpectObject();
  std::vector<std::pair<std::string, RigValue>> members;
  for (const auto& [key, value] : value_->items()) {
    if (!IsComment(key)) members.emplace_back(key, RigValue(value, Child(path_, key)));
  }
  return members;
}

std::vector<RigValue> RigValue::Items() const {
  if (!value_->is_array()) Fail("wrong type: expected an array, got " + TypeName(*value_));
  std::vector<RigValue> items;
  for (size_t i = 0; i < value_->size(); ++i) {
    items.emplace_back((*value_)[i], path_ + "/" + std::to_string(i));
  }
  return items;
}

std::vector<RigValue> RigValue::Items(size_t count) const {
  std::vector<RigValue> items = Items();
  if (items.size() != count) {
    Fail("expected an array of " + std::to_string(count) + " elements, got " +
         std::to_string(items.size()));
  }
  return items;
}

int64_t RigValue::IntIn(int64_t low, int64_t high) const {
  // A number written with a fraction or exponent, such as 1.0, is refused even when its value is
  // whole.
  if (!value_->is_number_integer()) {
    Fail("wrong type: expected an integer, got " + TypeName(*value_));
  }
  const std::string range = std::to_string(low) + ".." + std::to_string(high);
  // The parser stores non-negative integers as unsigned. Reading them as signed first would turn
  // 18446744073709551615 into -1, which could pass a range that includes -1.
  if (value_->is_number_unsigned()) {
    const uint64_t v = value_->get<uint64_t>();
    // Both casts are guarded: a negative high fails at once, and low is compared only when
    // positive, as a lower one cannot exclude an unsigned value.
    if (high < 0 || v > static_cast<uint64_t>(high) ||
        (low > 0 && v < static_cast<uint64_t>(low))) {
      Fail("out of range: " + std::to_string(v) + " is not in " + range);
    }
    return static_cast<int64_t>(v);
  }
  const int64_t v = value_->get<int64_t>();
  if (v < low || v > high) Fail("out of range: " + std::to_string(v) + " is not in " + range);
  return v;
}

double RigValue::Number() const {
  if (!value_->is_number()) Fail("wrong type: expected a number, got " + TypeName(*value_));
  return value_->get<double>();
}

bool RigValue::Bool() const {
  if (!value_->is_boolean()) Fail("wrong type: expected true or false, got " + TypeName(*value_));
  return value_->get<bool>();
}

std::string RigValue::String() const {
  if (!value_->is_string()) Fail("wrong type: expected a string, got " + TypeName(*value_));
  return value_->get<std::string>();
}

// Escapes character by character, so the "~" brought in by an escaped "/" is not escaped again:
// "a/b~c" becomes "a~1b~0c".
std::string RigValue::Child(const std::string& path, std::string_view key) {
  std::string escaped;
  for (char c : key) {
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  return path + "/" + escaped;
}

}  // namespace sim
