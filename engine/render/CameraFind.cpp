/*
 * Finds cameras by object name, walking Camera::allCameras(), so inactive or disabled ones are
 * never returned and render order decides between equal names.
 */
#include "engine/render/CameraFind.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"

namespace Engine {

Camera* FirstCameraWhoseNameContains(const std::string& text) {
    for (Camera* c : Camera::allCameras())
        if (c->gameObject() && c->gameObject()->name().find(text) != std::string::npos) return c;
    return nullptr;
}

Camera* LastCameraNamed(const std::string& name) {
    // Each match replaces the one before; null when none fits.
    Camera* found = nullptr;
    for (Camera* c : Camera::allCameras())
        if (c->gameObject() && c->gameObject()->name() == name) found = c;
    return found;
}

Camera* FirstCameraNamed(const std::string& name) {
    for (Camera* c : Camera::allCameras())
        if (c->gameObject() && c->gameObject()->name() == name) return c;
    return nullptr;
}

}  // namespace Engine
