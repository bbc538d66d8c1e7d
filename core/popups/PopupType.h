#pragma once

namespace Project::App {

// The app variant a popup belongs to.
enum class PopupType { Universal = 0, Lumora = 1, Salon = 2, StandAlone = 3 };

}  // namespace Project::App
