/*
 * Sizes and places UI elements for layout groups, content size fitters and aspect ratio fitters.
 * LayoutRebuilder walks the tree in passes: sizes are fitted from the leaves up, then groups place
 * their children from the root down. Groups measure children through LayoutPreferredSize, which
 * asks a nested group for its own preferredSize, so measuring recurses through nested groups.
 * Groups write their results through Place, which takes coordinates from the group's top-left
 * corner with y downwards.
 */
#include "engine/ui/LayoutGroup.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// Measuring and placing both use this list, so they agree on which children count and in what
// order. A disabled LayoutElement can't exclude its child.
std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    GameObject* go = gameObject();
    for (int i = 0; i < go->childCount(); ++i) {
        GameObject* c = go->GetChild(i);
        if (!c->activeSelf()) continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = c->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform* child, float x, float y, float w, float h) const {
    // With both anchors on the parent's top-left corner, sizeDelta is the size itself and
    // anchoredPosition is the pivot's offset from that corner. For x 10, y 20, size 100 by 40 and
    // a centred pivot, the position becomes (60, -40).
    child->anchorMin = child->anchorMax = {0, 1};
    child->sizeDelta = {w, h};
    // From the group's top-left corner, y downwards.
    child->anchoredPosition = {x + w * child->pivot.x, -(y + h * (1 - child->pivot.y))};
    child->Sync();
}

Vector2 LayoutGroup::AlignOffset(Vector2 content) const {
    Vector2 size = GetComponent<RectTransform>()->size();
    float availW = size.x - padding.horizontal(), availH = size.y - padding.vertical();
    int a = static_cast<int>(childAlignment);
    // Relies on the alignment values running row by row, three to a row. Value 5 gives column 2
    // and row 1, so the factors are 1 and 0.5: right edge, middle height. Content larger than the
    // room gives a negative share, so centred content sticks out equally on both sides.
    float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;
    return {padding.left + (availW - content.x) * fx, padding.top + (availH - content.y) * fy};
}

// The first enabled source wins: a layout group, then a text, then an image with a sprite. An
// element with none of these keeps its current size, and an enabled LayoutElement then adjusts
// either axis on its own.
Vector2 LayoutPreferredSize(RectTransform* rt) {
    GameObject* go = rt->gameObject();
    Vector2 size = rt->size();
    bool haveW = false, haveH = false;
    if (auto* g = go->GetComponent<LayoutGroup>(); g && g->enabled()) {
        size = g->preferredSize();
        haveW = haveH = true;
    } else if (auto* t = go->GetComponent<Text>(); t && t->enabled()) {
        size = t->preferredSize();
        haveW = haveH = true;
    } else if (auto* im = go->GetComponent<Image>(); im && im->enabled() && im->sprite) {
        size = im->preferredSize();
        haveW = haveH = true;
    }
    (void)haveW;
    (void)haveH;
    if (auto* le = go->GetComponent<LayoutElement>(); le && le->enabled()) {
        // A negative value means unset. A preferred width replaces the measured one, while a
        // minimum only raises it: 30 measured with a minimum of 50 gives 50. The height follows
        // the same rule.
        if (le->preferredWidth >= 0) size.x = le->preferredWidth;
        else if (le->minWidth >= 0) size.x = std::max(size.x, le->minWidth);
        if (le->preferredHeight >= 0) size.y = le->preferredHeight;
        else if (le->minHeight >= 0) size.y = std::max(size.y, le->minHeight);
    }
    return size;
}

// Adds up the children along the main axis and takes the largest across it. Three children 40 wide
// in a row, with spacing 10 and padding 5 on each side, want 120 + 20 + 10 = 150.
Vector2 HorizontalOrVerticalLayoutGroup::preferredSize() const {
    float along = 0, across = 0;
    auto kids = Children();
    for (size_t i = 0; i < kids.size(); ++i) {
        RectTransform* c = kids[i];
        Vector2 s = (vertical_ ? childControlHeight : childControlWidth) || (vertical_ ? childControlWidth : childControlHeight)
                        ? LayoutPreferredSize(c)
                        : c->size();
        along += vertical_ ? s.y : s.x;
        across = std::max(across, vertical_ ? s.x : s.y);
        if (i > 0) along += spacing;
    }
    if (vertical_) return {across + padding.horizontal(), along + padding.vertical()};
    return {along + padding.horizontal(), across + padding.vertical()};
}

// Works in terms of "along" and "across" so one body serves rows and columns. It first settles all
// sizes, since the spare room and the alignment depend on their total, and then places the
// children one after another.
void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto kids = Children();
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    RectTransform* self = GetComponent<RectTransform>();
    Vector2 size = self->size();
    float availAlong = (vertical_ ? size.y - padding.vertical() : size.x - padding.horizontal());
    float availAcross = (vertical_ ? size.x - padding.horizontal() : size.y - padding.vertical());
    bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    bool expandAcross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

    std::vector<Vector2> sizes;
    float total = 0;
    for (auto* c : kids) {
        Vector2 pref = LayoutPreferredSize(c), cur = c->size();
        // An axis the group doesn't control keeps the child's current size, which Place then
        // writes back unchanged.
        Vector2 s{(vertical_ ? controlAcross : controlAlong) ? pref.x : cur.x,
                  (vertical_ ? controlAlong : controlAcross) ? pref.y : cur.y};
        sizes.push_back(s);
        total += vertical_ ? s.y : s.x;
    }
    // The check matters because size() - 1 on an empty list would wrap round to a huge unsigned
    // value.
    if (!kids.empty()) total += spacing * static_cast<float>(kids.size() - 1);
    // Spare room goes to the children when they are made to expand.
    float extra = expandAlong && controlAlong && !kids.empty() ? std::max(0.0f, availAlong - total) / kids.size() : 0;
    // With 200 available and two children of 70 spaced by 10, the total is 150 and each child
    // gains 25. The children now fill the axis, so alignment adds no offset along it. When they
    // already overflow, extra is 0 and they are not shrunk.
    if (extra > 0) total = availAlong;
    float maxAcross = 0;
    for (auto& s : sizes) {
        float& al = vertical_ ? s.y : s.x;
        float& ac = vertical_ ? s.x : s.y;
        al += extra;
        if (expandAcross && controlAcross) ac = availAcross;
        maxAcross = std::max(maxAcross, ac);
    }
    Vector2 content = vertical_ ? Vector2{maxAcross, total} : Vector2{total, maxAcross};
    Vector2 off = AlignOffset(content);
    int a = static_cast<int>(childAlignment);
    // Across the axis each child is aligned by its own size, so a short child is centred by itself
    // and not with the widest one. Only the along part of the block's offset is used.
    float acrossFactor = vertical_ ? (a % 3) * 0.5f : (a / 3) * 0.5f;
    float pos = vertical_ ? off.y : off.x;
    for (size_t i = 0; i < kids.size(); ++i) {
        Vector2 s = sizes[i];
        float childAcross = vertical_ ? s.x : s.y;
        float acrossPos = (vertical_ ? padding.left : padding.top) + (availAcross - childAcross) * acrossFactor;
        if (vertical_) Place(kids[i], acrossPos, pos, s.x, s.y);
        else Place(kids[i], pos, acrossPos, s.x, s.y);
        pos += (vertical_ ? s.y : s.x) + spacing;
    }
}

// Divisions round up so a partly filled last line still counts: 7 children in 3 columns need 3
// rows.
void GridLayoutGroup::Grid(int count, int& cols, int& rows) const {
    Vector2 size = GetComponent<RectTransform>()->size();
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
        rows = (count + cols - 1) / cols;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        cols = (count + rows - 1) / rows;
    } else {
        // The last column needs no gap after it, so one spacing is added to the room. At width 320
        // with cells of 100 and spacing 10, 330 / 110 gives 3 columns, where 320 / 110 would give
        // 2. The 0.001 absorbs rounding, and a group narrower than a cell still gets one column.
        float w = size.x - padding.horizontal() + spacing.x;
        cols = std::max(1, static_cast<int>(std::floor((w + 0.001f) / (cellSize.x + spacing.x))));
        rows = (count + cols - 1) / cols;
    }
}

Vector2 GridLayoutGroup::preferredSize() const {
    int n = static_cast<int>(Children().size()), cols, rows;
    Grid(n, cols, rows);
    // Counts only columns that can be filled, so two children in a five-column grid ask for two
    // columns' width.
    cols = std::min(cols, std::max(n, 1));
    return {padding.horizontal() + cols * cellSize.x + std::max(0, cols - 1) * spacing.x,
            padding.vertical() + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

void GridLayoutGroup::SetLayout() {
    auto kids = Children();
    int n = static_cast<int>(kids.size()), cols, rows;
    // Needed before the column-first branch, which would divide by a usedRows of 0.
    if (n == 0) return;
    Grid(n, cols, rows);
    int usedCols = std::min(cols, n), usedRows = std::min(rows, (n + cols - 1) / cols);
    if (startAxis == Axis::Vertical) {
        // Fill columns first.
        usedRows = std::min(rows, n);
        // With 5 children and 2 rows this gives 3 columns; child 4 then lands in row 0 of column
        // 2.
        usedCols = (n + usedRows - 1) / usedRows;
    }
    Vector2 content{usedCols * cellSize.x + (usedCols - 1) * spacing.x, usedRows * cellSize.y + (usedRows - 1) * spacing.y};
    Vector2 off = AlignOffset(content);
    for (int i = 0; i < n; ++i) {
        int cx, cy;
        if (startAxis == Axis::Horizontal) {
            cx = i % cols;
            cy = i / cols;
        } else {
            cy = i % usedRows;
            cx = i / usedRows;
        }
        // Mirrors within the used block and not the whole grid, so the cells stay inside the area
        // that was aligned. With 3 used columns, column 0 becomes 2.
        if (startCorner == Corner::UpperRight || startCorner == Corner::LowerRight) cx = usedCols - 1 - cx;
        if (startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight) cy = usedRows - 1 - cy;
        Place(kids[i], off.x + cx * (cellSize.x + spacing.x), off.y + cy * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

// The ratio is width over height. Zero or negative ratios are skipped, as they would give no
// usable size.
void AspectRatioFitter::Apply() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || aspectRatio <= 0 || !enabled()) return;
    Vector2 size = rt->size();
    switch (aspectMode) {
        case AspectMode::None: return;
        case AspectMode::WidthControlsHeight:
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.x / aspectRatio);
            return;
        case AspectMode::HeightControlsWidth:
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.y * aspectRatio);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            RectTransform* parent = rt->parentRect();
            if (!parent) return;
            Vector2 ps = parent->size();
            if (ps.x <= 0 || ps.y <= 0) return;
            // The biggest (fit) or smallest (envelope) box of that ratio around the parent's centre.
            bool widthLimits = (ps.x / ps.y < aspectRatio) == (aspectMode == AspectMode::FitInParent);
            Vector2 want = widthLimits ? Vector2{ps.x, ps.x / aspectRatio} : Vector2{ps.y * aspectRatio, ps.y};
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 1};
            rt->anchoredPosition = {0, 0};
            // With stretched anchors sizeDelta is the difference from the parent's size: the
            // fitted box above gives (-100, 0).
            rt->sizeDelta = want - ps;
            return;
        }
    }
}

namespace {
// The aspect fitter goes first, so the content fitter measures the adjusted element and has the
// last word on an axis both set.
void Fit(GameObject* go) {
    if (auto* a = go->GetComponent<AspectRatioFitter>(); a && a->enabled()) a->Apply();
    auto* f = go->GetComponent<ContentSizeFitter>();
    if (!f || !f->enabled()) return;
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) return;
    Vector2 pref = LayoutPreferredSize(rt);
    if (f->horizontalFit != ContentSizeFitter::FitMode::Unconstrained)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, pref.x);
    if (f->verticalFit != ContentSizeFitter::FitMode::Unconstrained) {
        // A wrapped text grows downwards at its current width.
        float h = pref.y;
        // Width has to be fitted before this point, because the text's height depends on the width
        // it wraps at. An element with a layout group keeps the group's height.
        if (auto* t = go->GetComponent<Text>(); t && !go->GetComponent<LayoutGroup>()) h = t->preferredHeight();
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h);
    }
}

// Children come first because a parent's preferred size may be built from their current sizes.
void Sizes(GameObject* go) {
    if (!go->activeSelf()) return;
    for (int i = 0; i < go->childCount(); ++i) Sizes(go->GetChild(i));
    Fit(go);
}

// Parents come first here: a group may resize its children, and a nested group must lay out inside
// its new size.
void Positions(GameObject* go) {
    if (!go->activeSelf()) return;
    if (auto* g = go->GetComponent<LayoutGroup>(); g && g->enabled() && go->GetComponent<RectTransform>()) g->SetLayout();
    for (int i = 0; i < go->childCount(); ++i) Positions(go->GetChild(i));
}

// Looks only for the components' presence, including disabled ones and inactive objects. It merely
// spares trees without any layout the passes in Rebuild.
bool HasLayout(GameObject* go) {
    if (go->GetComponent<LayoutGroup>() || go->GetComponent<ContentSizeFitter>() || go->GetComponent<AspectRatioFitter>())
        return true;
    for (int i = 0; i < go->childCount(); ++i)
        if (HasLayout(go->GetChild(i))) return true;
    return false;
}
}  // namespace

void LayoutRebuilder::Rebuild(GameObject* root) {
    if (!root || !HasLayout(root)) return;
    // Twice: a parent's placement can change the width a child wraps at.
    for (int pass = 0; pass < 2; ++pass) {
        Sizes(root);
        Positions(root);
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rt) {
    // Starts at the given element, so groups above it are not laid out again.
    if (rt) Rebuild(rt->gameObject());
}

}  // namespace Engine
