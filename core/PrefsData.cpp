#include "core/PrefsData.h"

namespace Project::App {

void PrefsData::Load() {
    IsLoaded = true;
    OnLoaded.Invoke();
}

}  // namespace Project::App
