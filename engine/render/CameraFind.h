#pragma once
// Finding cameras by name, as the world's helpers do.
#include <string>

namespace Engine {

class Camera;

// The first enabled camera (render order) whose object's name contains the text.
Camera* FirstCameraWhoseNameContains(const std::string& text);
// The last enabled camera whose object is named exactly so.
Camera* LastCameraNamed(const std::string& name);
// The first enabled camera whose object is named exactly so.
Camera* FirstCameraNamed(const std::string& name);

}  // namespace Engine
