#pragma once
// Canvases (the roots UI is drawn from), their scaler, groups and rect masks.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

class Camera;
class GameObject;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // For ScreenSpaceCamera: drawn over that camera's picture, in its target.
    Ref<Camera> worldCamera;
    int sortingOrder = 0;
    bool overrideSorting = false;

    // No canvas above it (nested canvases draw as part of their root).
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Output area in pixels (origin bottom-left): the screen, or the camera's viewport.
    Rect pixelRect() const;
    // Canvas units to pixels; from the CanvasScaler when there is one.
    float scaleFactor() const;
    void set_scaleFactor(float f) { scaleFactor_ = f > 0 ? f : 1.0f; }
    // Whether what it draws reaches the screen (so it takes pointer events).
    bool drawsToScreen() const;

    // Enabled root canvases in drawing order (sorting order, then enable order).
    static std::vector<Canvas*> RootCanvases();
    // Runs the layout groups and size fitters of every canvas.
    static void ForceUpdateCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1.0f;
    int enableOrder_ = 0;
};

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 width, 1 height
    float scaleFactor = 1.0f;      // for ConstantPixelSize

    // The factor for an output of that size.
    float ComputeScaleFactor(Vector2 outputSize) const;
};

// Opacity and interaction for a whole subtree.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Product of the groups' alphas above (and on) the object.
    static float EffectiveAlpha(const GameObject* go);
    static bool EffectiveInteractable(const GameObject* go);
    static bool EffectiveBlocksRaycasts(const GameObject* go);
};

// Clips drawing and pointer hits of its children to its rectangle.
class RectMask2D : public Component {};

}  // namespace Engine
