#include "core/prefs/CounterPrefs.h"

#include <climits>

namespace Project::App {

void CounterPrefs::Load() {
    BasePrefs::Load();
    if (loginCount < INT_MAX) ++loginCount;  // a stored maximum stays there instead of overflowing
    Save();
}

}  // namespace Project::App
