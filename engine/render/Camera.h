#pragma once
// Cameras: perspective or orthographic, rendering to the screen or into a render texture.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Geometry.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Texture.h"

namespace Engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1;
    float depth = 0;
    Rect rect{0, 0, 1, 1};  // viewport, normalised
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera tagged "MainCamera".
    static Camera* main();
    // Enabled cameras in render order (depth, then the order they were enabled).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // Screen points are pixels from the bottom-left of the target, z the distance from the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;

    // Renders now into the target texture, or the screen frame without one.
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int enableOrder_ = 0;
};

}  // namespace Engine
