#pragma once

// The dialog templates and strings of one program, as generated from its .rc file.

#include <optional>
#include <span>
#include <string_view>

#include "sim/DialogTemplate.h"

namespace sim {

class ResourceTable {
 public:
  ResourceTable(std::span<const DialogTemplate> dialogs, std::span<const StringResource> strings)
      : dialogs_(dialogs), strings_(strings) {}

  const DialogTemplate* FindDialog(int id) const;
  std::optional<std::string_view> FindString(int id) const;
  std::span<const DialogTemplate> Dialogs() const { return dialogs_; }
  std::span<const StringResource> Strings() const { return strings_; }

 private:
  std::span<const DialogTemplate> dialogs_;
  std::span<const StringResource> strings_;
};

}  // namespace sim
