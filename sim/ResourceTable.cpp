/*
 * Finds dialogs and strings by scanning from the front, so the first entry wins if an id is
 * repeated.
 */
#include "sim/ResourceTable.h"

namespace sim {

const DialogTemplate* ResourceTable::FindDialog(int id) const {
  for (const DialogTemplate& dialog : dialogs_) {
    // Points into the table's underlying storage, so the caller must not free it.
    if (dialog.id == id) return &dialog;
  }
  return nullptr;
}

std::optional<std::string_view> ResourceTable::FindString(int id) const {
  for (const StringResource& entry : strings_) {
    if (entry.id == id) return entry.text;
  }
  return std::nullopt;
}

}  // namespace sim
