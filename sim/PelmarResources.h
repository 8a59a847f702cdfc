#pragma once

// Pelmar's templates and strings, generated at build time from loader/resources/Pelmar.rc.

#include "sim/ResourceTable.h"

namespace sim {

const ResourceTable& PelmarResources();

}  // namespace sim
