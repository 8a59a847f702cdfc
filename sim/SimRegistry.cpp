/*
 * Keeps the registry as one flat map from upper-cased path to key; the tree exists only in the
 * path text, where a child's path goes on after its parent's with a backslash. Creating, opening
 * and deleting check the path's form, the denied list and the map, and record what they change.
 * CreateKey and OpenKey hand out key objects that hold just the upper-cased path and come back
 * here for each value, so none keeps a pointer into the map that a deletion would leave dangling.
 * Put and PutKey bypass the denied list and the log.
 */
#include "sim/SimRegistry.h"

#include <algorithm>

#include "common/TextCase.h"
#include "sim/SimRegistryKey.h"

namespace sim {
namespace {

// True when `path` is `folder` or lies below it.
bool AtOrBelow(const std::string& path, const std::string& folder) {
  // The backslash test keeps siblings out: SOFTWARE\ACME2 starts with SOFTWARE\ACME but has a '2'
  // in that place. A path that starts with the folder without being equal to it is longer, so the
  // index exists.
  return path == folder || (path.starts_with(folder) && path[folder.size()] == '\\');
}

}  // namespace

SimRegistry::SimRegistry(std::vector<std::string> deniedPaths) {
  for (const std::string& path : deniedPaths) {
    // Held in the same upper-cased form as the map's keys, so Denied can compare text directly; a
    // malformed path is dropped and denies nothing.
    if (std::optional<std::string> normal = Normal(path)) denied_.push_back(*normal);
  }
  // Made directly rather than through CreateKey, so the key exists even when it lies under a
  // denied path.
  Make(kRunKey);
}

// The upper-cased path, or nothing when it has an empty component.
std::optional<std::string> SimRegistry::Normal(const std::string& path) {
  if (path.empty() || path.front() == '\\' || path.back() == '\\' ||
      path.find("\\\\") != std::string::npos) {
    return std::nullopt;
  }
  return common::UpperAscii(path);
}

bool SimRegistry::Denied(const std::string& normal) const {
  return std::any_of(denied_.begin(), denied_.end(),
                     [&](const std::string& denied) { return AtOrBelow(normal, denied); });
}

// Adds the missing parents first, then the key: for a\b\c it files A, A\B and A\B\C. try_emplace
// leaves an existing key alone, with its values and the case it was first created in.
SimRegistry::Key& SimRegistry::Make(const std::string& path) {
  for (size_t end = path.find('\\'); end != std::string::npos; end = path.find('\\', end + 1)) {
    keys_.try_emplace(common::UpperAscii(path.substr(0, end)), Key{path.substr(0, end), {}});
  }
  return keys_.try_emplace(common::UpperAscii(path), Key{path, {}}).first->second;
}

bool SimRegistry::HasSubkeys(const std::string& normal) const {
  const std::string below = normal + "\\";
  // The search starts at the path plus a backslash, not at the next key in order: "A B" sorts
  // between "A" and "A\C", as a blank comes before a backslash, and would hide the subkey.
  auto next = keys_.lower_bound(below);
  return next != keys_.end() && next->first.starts_with(below);
}

void SimRegistry::Record(const std::string& change) {
  if (!log_) return;
  Event event;
  event.what = "registry";
  event.text = change;
  log_->Record(std::move(event));
}

std::unique_ptr<platform::RegistryKey> SimRegistry::Opened(const std::string& normal,
                                                           bool writable) {
  // Paired with KeyClosed in the key object's destructor, so OpenKeys counts the key objects still
  // alive.
  ++open_;
  return std::make_unique<SimRegistryKey>(*this, normal, writable);
}

std::unique_ptr<platform::RegistryKey> SimRegistry::CreateKey(const std::string& path) {
  std::optional<std::string> normal = Normal(path);
  if (!normal || Denied(*normal)) return nullptr;
  // Asked before Make, after which the key would always be found. Parents made along the way get
  // no event of their own.
  if (!keys_.contains(*normal)) Record("create " + path);
  Make(path);
  return Opened(*normal, true);
}

std::unique_ptr<platform::RegistryKey> SimRegistry::OpenKey(const std::string& path,
                                                            Access access) {
  std::optional<std::string> normal = Normal(path);
  if (!normal || !keys_.contains(*normal)) return nullptr;
  const bool writable = access == Access::kAll;
  if (writable && Denied(*normal)) return nullptr;
  return Opened(*normal, writable);
}

bool SimRegistry::DeleteKey(const std::string& path) {
  std::optional<std::string> normal = Normal(path);
  if (!normal || Denied(*normal) || !keys_.contains(*normal) || HasSubkeys(*normal)) return false;
  Record("delete " + keys_.at(*normal).path);
  keys_.erase(*normal);
  return true;
}

bool SimRegistry::DeleteTree(const std::string& path) {
  std::optional<std::string> normal = Normal(path);
  if (!normal || Denied(*normal) || !keys_.contains(*normal)) return false;
  // Recorded before the erase, since the text takes the key's path in its created case from the
  // entry that is about to go.
  Record("delete tree " + keys_.at(*normal).path);
  std::erase_if(keys_, [&](const auto& key) { return AtOrBelow(key.first, *normal); });
  return true;
}

void SimRegistry::Put(const std::string& path, const std::string& name, const std::string& data,
                      platform::RegistryType type) {
  Make(path).values[common::UpperAscii(name)] = {name, data, type};
}

void SimRegistry::PutKey(const std::string& path) { Make(path); }

bool SimRegistry::KeyExists(const std::string& path) const {
  std::optional<std::string> normal = Normal(path);
  return normal && keys_.contains(*normal);
}

std::optional<std::string> SimRegistry::Value(const std::string& path,
                                              const std::string& name) const {
  auto key = keys_.find(common::UpperAscii(path));
  if (key == keys_.end()) return std::nullopt;
  auto value = key->second.values.find(common::UpperAscii(name));
  if (value == key->second.values.end()) return std::nullopt;
  return value->second.data;
}

std::map<std::string, SimRegistry::Values> SimRegistry::Keys() const {
  std::map<std::string, Values> all;
  for (const auto& [normal, key] : keys_) {
    Values& values = all[key.path];
    for (const auto& [upper, value] : key.values) values[value.name] = value;
  }
  return all;
}

bool SimRegistry::SetValue(const std::string& path, const std::string& name,
                           const std::string& data) {
  // Key objects pass a path that is already upper-cased, so it is looked up as it is, unlike in
  // Value. If the key was deleted meanwhile, the lookup fails and nothing is created.
  auto key = keys_.find(path);
  if (key == keys_.end()) return false;
  key->second.values[common::UpperAscii(name)] = {name, data};
  Record("set " + key->second.path + " : " + name + " = " + data);
  return true;
}

bool SimRegistry::HasValue(const std::string& path, const std::string& name) const {
  auto key = keys_.find(path);
  return key != keys_.end() && key->second.values.contains(common::UpperAscii(name));
}

bool SimRegistry::DeleteValue(const std::string& path, const std::string& name) {
  auto key = keys_.find(path);
  if (key == keys_.end() || key->second.values.erase(common::UpperAscii(name)) == 0) return false;
  Record("delete value " + key->second.path + " : " + name);
  return true;
}

std::optional<std::vector<platform::RegistryValue>> SimRegistry::ValuesOf(
    const std::string& path) const {
  auto key = keys_.find(path);
  if (key == keys_.end()) return std::nullopt;
  std::vector<platform::RegistryValue> values;
  for (const auto& [upper, value] : key->second.values) values.push_back(value);
  return values;
}

}  // namespace sim
