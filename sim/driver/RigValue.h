#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

// A value inside a parsed rig, with its JSON pointer, so that every check can say where it
// failed. Each accessor checks the type (and range) it is asked for and throws RigError. Keys
// starting with "_" are comments at every level: objects are read as if they were not there.
class RigValue {
 public:
  RigValue(const nlohmann::json& value, std::string path)
      : value_(&value), path_(std::move(path)) {}

  const nlohmann::json& json() const { return *value_; }
  const std::string& path() const { return path_; }
  bool IsNull() const { return value_->is_null(); }

  [[noreturn]] void Fail(const std::string& why) const;

  static bool IsComment(std::string_view key);

  // Objects. ExpectKeys refuses any key outside `known`; Members leaves comments out.
  void ExpectObject() const;
  void ExpectKeys(std::initializer_list<std::string_view> known) const;
  std::optional<RigValue> Find(std::string_view key) const;
  RigValue At(std::string_view key) const;
  std::vector<std::pair<std::string, RigValue>> Members() const;

  // Arrays; Items(n) also requires exactly n elements.
  std::vector<RigValue> Items() const;
  std::vector<RigValue> Items(size_t count) const;

  int64_t IntIn(int64_t low, int64_t high) const;
  template <typename T>
  T Int() const {
    return static_cast<T>(IntIn(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  }
  double Number() const;
  bool Bool() const;
  std::string String() const;

  // The JSON pointer of `key` under `path` (RFC 6901 escaping).
  static std::string Child(const std::string& path, std::string_view key);

 private:
  const nlohmann::json* value_;
  std::string path_;
};

}  // namespace sim
