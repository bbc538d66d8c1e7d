#pragma once

namespace Project::App {

// Which frames of the photo wall a picture goes to.
enum class WallSectionType { Horizontal = 0, Vertical = 1, None = 2 };

}  // namespace Project::App
