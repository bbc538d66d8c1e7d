#pragma once
// Automatic layout: rows, columns and grids of child elements, and size fitters.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Font.h"

namespace Engine {

class GameObject;
class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Per-child overrides; negative values mean "not set".
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children; called by the rebuilder before drawing and hit tests.
    virtual void SetLayout() = 0;
    // Size the children need, padding included.
    virtual Vector2 preferredSize() const = 0;

protected:
    std::vector<RectTransform*> Children() const;
    // Puts a child at (x, y) from the group's top-left corner with the given size.
    void Place(RectTransform* child, float x, float y, float w, float h) const;
    // Offset that aligns content of the given size inside the padded area.
    Vector2 AlignOffset(Vector2 content) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    void SetLayout() override;
    Vector2 preferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    Vector2 preferredSize() const override;

private:
    void Grid(int count, int& cols, int& rows) const;
};

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

// Keeps the element's width / height at a ratio, alone or against its parent.
class AspectRatioFitter : public Component {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1.0f;  // width / height
    void Apply();
};

// The preferred size of an element as layout sees it.
Vector2 LayoutPreferredSize(RectTransform* rt);

class LayoutRebuilder {
public:
    // Runs fitters and groups under the root (children first for sizes, then
    // parents place them).
    static void Rebuild(GameObject* root);
    static void ForceRebuildLayoutImmediate(RectTransform* rt);
};

}  // namespace Engine
