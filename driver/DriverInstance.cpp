#include "driver/DriverInstance.h"

#include <optional>
#include <utility>

namespace driver {

DriverInstance::DriverInstance(StateFile file, bool writes_back)
    : file_(std::move(file)), writes_back_(writes_back), model_(Load(file_, loaded_)) {}

sim::DriverSetup DriverInstance::Load(const StateFile& file, bool& loaded) {
  std::optional<sim::DriverSetup> state = file.Load();
  loaded = state.has_value();
  if (state) return std::move(*state);
  sim::DriverSetup failing;
  failing.screen_info_result = kNoState;
  return failing;
}

void DriverInstance::Changed() {
  // Without a state there is nothing to keep; writing would invent one.
  if (loaded_ && writes_back_) file_.Save(model_.State());
}

}  // namespace driver
