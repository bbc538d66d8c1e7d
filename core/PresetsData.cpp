#include "core/PresetsData.h"

namespace Project::App {

void PresetsData::Load() { IsLoaded = true; }

}  // namespace Project::App
