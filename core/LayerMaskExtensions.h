#pragma once

namespace Project::App {

class LayerMaskExtensions {
public:
    // Index of the lowest set bit among 1..31; 0 for an empty mask, -1 for bit 0 alone.
    static int FirstSetLayer(int mask);
};

}  // namespace Project::App
