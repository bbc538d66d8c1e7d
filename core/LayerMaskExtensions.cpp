/*
 * Turns a layer bit mask into one layer index by testing bits upward from 1.
 */
#include "core/LayerMaskExtensions.h"

namespace Project::App {

int LayerMaskExtensions::FirstSetLayer(int mask) {
    if (mask == 0) return 0;
    const auto bits = static_cast<unsigned>(mask);
    for (int i = 1; i < 32; ++i)
        if (bits & (1u << i)) return i;
    return -1;
}

}  // namespace Project::App
