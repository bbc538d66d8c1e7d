// Pointer events through the UI: hit tests, clicks, drags and the widgets built on them.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

using namespace Engine;
using namespace UiTest;

namespace {

// The lambda captures this, so a counter must stay at one address and outlive the clicks sent to
// its button.
struct ClickCounter {
    int count = 0;
    void Attach(Button* b) { b->onClick.Add([this] { ++count; }); }
};

// The image goes on first because it is what pointer rays hit; the Button shares its object and so
// receives the clicks that land on it.
Button* MakeButton(const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
    auto* img = MakeImage(name, parent, pos, size);
    return img->gameObject()->AddComponent<Button>();
}

class UiEventTest : public UiFixture {};

TEST_F(UiEventTest, ClickGoesToTheTopmostButtonOnly) {
    auto* canvas = MakeCanvas();
    // The later sibling draws over the earlier one where they overlap (x 0..100).
    Button* under = MakeButton("Under", canvas, {0, 0}, {200, 100});
    // Each button is 200 wide around its centre: Under covers x -100..100 and Over covers 0..200,
    // so 50 lies in both and -80 only in Under.
    Button* over = MakeButton("Over", canvas, {100, 0}, {200, 100});
    ClickCounter u, o;
    u.Attach(under);
    o.Attach(over);

    Click(At(50, 0));  // overlap
    EXPECT_EQ(o.count, 1);
    EXPECT_EQ(u.count, 0);

    Click(At(-80, 0));  // only the lower one is there
    EXPECT_EQ(u.count, 1);
    EXPECT_EQ(o.count, 1);

    // A disabled button still covers what is under it.
    over->interactable = false;
    // Neither count may move: Over takes the ray but raises nothing, and the click does not fall
    // through to Under.
    Click(At(50, 0));
    EXPECT_EQ(o.count, 1);
    EXPECT_EQ(u.count, 1);

    // A group that lets rays through uncovers it.
    over->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // Over is still not interactable here, so the one new click can only be Under's.
    Click(At(50, 0));
    EXPECT_EQ(u.count, 2);

    // Released elsewhere: no click.
    Input::SimulateMouseDown(At(-80, 0));
    // The frame between press and release lets the press register on Under first; a click needs
    // both on the same button.
    Step();
    Input::SimulateMouseUp(At(400, 300));
    Step();
    EXPECT_EQ(u.count, 2);
}

TEST_F(UiEventTest, CanvasSortingOrderDecidesBeforeHierarchy) {
    auto* back = MakeCanvas("Back");
    auto* front = MakeCanvas("Front");
    // The higher order is given to the canvas made first. Were hierarchy the deciding rule, Front,
    // the later one, would win; 10 against 5 must hand the click to Back.
    front->GetComponent<Canvas>()->sortingOrder = 5;
    back->GetComponent<Canvas>()->sortingOrder = 10;
    Button* b = MakeButton("B", back, {0, 0}, {100, 100});
    Button* f = MakeButton("F", front, {0, 0}, {100, 100});
    ClickCounter cb, cf;
    cb.Attach(b);
    cf.Attach(f);
    Click(At(0, 0));
    EXPECT_EQ(cb.count, 1);
    EXPECT_EQ(cf.count, 0);
}

TEST_F(UiEventTest, PointerOverUiAndRaycastAll) {
    auto* canvas = MakeCanvas();
    MakeImage("Panel", canvas, {0, 0}, {300, 300});
    auto* label = MakeImage("Label", canvas, {0, 0}, {100, 100});
    auto* deco = MakeImage("Decoration", canvas, {200, 0}, {50, 50});
    // Only this flag keeps the image out of hit tests; it is still active.
    deco->raycastTarget = false;

    auto* es = EventSystem::current();
    ASSERT_NE(es, nullptr);
    auto hits = es->RaycastAll(At(0, 0));
    // Hits come back topmost first: Label is the later sibling, so it precedes the Panel it
    // overlaps.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, label->gameObject());
    EXPECT_EQ(hits[1].gameObject->name(), "Panel");

    // RaycastAll takes its point directly, but the pointer-over state follows the mouse, so the
    // queued move needs a frame before it is read.
    Input::QueueMouseMove(At(0, 0));
    Step();
    EXPECT_TRUE(es->IsPointerOverGameObject());
    // Panel ends at x 150 and the decoration spans 175..225, so nothing else could answer at 200.
    Input::QueueMouseMove(At(200, 0));  // only the non-target decoration
    Step();
    EXPECT_FALSE(es->IsPointerOverGameObject());
    // Hidden objects take no rays.
    label->gameObject()->SetActive(false);
    EXPECT_EQ(es->RaycastAll(At(0, 0)).size(), 1u);
}

TEST_F(UiEventTest, TouchesAreDeliveredLikeTheMouse) {
    auto* canvas = MakeCanvas();
    ClickCounter c;
    c.Attach(MakeButton("B", canvas, {0, 0}, {100, 100}));
    Input::QueueTouch(3, TouchPhase::Began, At(10, 10));
    Step();
    // The release is 2 pixels from the press, at x 12 and inside the button's -50..50, so this
    // small movement must still count as a click.
    Input::QueueTouch(3, TouchPhase::Ended, At(12, 10));
    Step();
    EXPECT_EQ(c.count, 1);
}

class ScrollFixture : public UiEventTest {
protected:
    // Builds the scene and fills the pointers below, which stay null until then, so each scroll
    // test calls it first. In canvas units the view spans y -100..100. With the content at rest
    // its top is at 100 and its bottom at -500.
    void Build(ScrollRect::MovementType type) {
        auto* canvas = MakeCanvas();
        // A 200 x 200 view over a 200 x 600 column, top-aligned.
        auto* view = MakeImage("View", canvas, {0, 0}, {200, 200});
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        auto* contentGo = MakeElement("Content", view->gameObject(), {0, 0}, {200, 600});
        content = contentGo->GetComponent<RectTransform>();
        // With anchors and pivot at the top centre, anchoredPosition.y is the distance scrolled: 0
        // shows the top, and 600 - 200 = 400 shows the bottom.
        content->anchorMin = content->anchorMax = {0.5f, 1};
        content->pivot = {0.5f, 1};
        content->anchoredPosition = {0, 0};
        scroll->content = content;
        // Drags then move y alone.
        scroll->horizontal = false;
        scroll->movementType = type;
        // With no glide after release, the position following a drag can be checked exactly; the
        // inertia test turns this back on after Build.
        scroll->inertia = false;
        item = MakeButton("Item", contentGo, {0, -50}, {200, 80});
        // Anchored to the content's top, the item's centre is 50 below it. At rest it covers y
        // 10..90 on the canvas, which is where the drags and clicks aim.
        item->GetComponent<RectTransform>()->anchorMin = item->GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
        clicks.Attach(item);
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* item = nullptr;
    ClickCounter clicks;
};

TEST_F(ScrollFixture, DragMovesContentAndClampsAtTheEnds) {
    Build(ScrollRect::MovementType::Clamped);
    // The normalized position runs the other way from anchoredPosition.y: 1 at the top, 0 at the
    // bottom.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);

    // Starting on a button: the drag scrolls and the button gets no click.
    Drag(At(0, 40), At(0, 190));
    // Within the range the content follows the pointer one to one: 190 - 40 = 150.
    EXPECT_NEAR(content->anchoredPosition.y, 150, 0.01f);
    EXPECT_EQ(clicks.count, 0);

    // Far past the bottom end: stops where the content's end meets the view's.
    Drag(At(0, -90), At(0, 700));
    // The drag asks for 790 on top of the 150 already scrolled, 940 in all, and is held at 400.
    EXPECT_NEAR(content->anchoredPosition.y, 400, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);

    // And back past the top.
    Drag(At(0, 90), At(0, -900));
    // The pull of -990 from 400 is held at 0, which also puts the item back under y 50 for the
    // click below.
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);

    // The viewport's mask keeps hidden content from taking clicks.
    Click(At(0, -150));
    EXPECT_EQ(clicks.count, 0);
    // Proves the item still takes clicks after the drags, so the zero counts above do not come
    // from a dead button.
    Click(At(0, 50));
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(ScrollFixture, ElasticContentSpringsBackAfterRelease) {
    Build(ScrollRect::MovementType::Elastic);
    // Pulls down while already at the top, the direction in which there is nothing left to scroll.
    Drag(At(0, 0), At(0, -150));
    // Over-pulled past the top, but less than the pointer moved.
    float pulled = content->anchoredPosition.y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -150);
    // The spring works over frames, so the return is checked after 120 of them and to within half
    // a unit.
    Step(120);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);
}

TEST_F(ScrollFixture, InertiaCarriesOnAfterAFlingAndStops) {
    Build(ScrollRect::MovementType::Clamped);
    scroll->inertia = true;
    // Moves 100 pixels in five frames, 20 each, so the pointer is still moving when it lets go and
    // leaves an upward velocity.
    Drag(At(0, -80), At(0, 20));
    float released = content->anchoredPosition.y;
    EXPECT_GT(scroll->velocity.y, 0);
    Step(5);
    EXPECT_GT(content->anchoredPosition.y, released);
    // Long enough for the glide to run out. The check below is for exactly 0, so the velocity must
    // end in a real stop, not merely shrink towards one.
    Step(600);
    EXPECT_EQ(scroll->velocity.y, 0);
    EXPECT_LE(content->anchoredPosition.y, 400.0f);
    float rest = content->anchoredPosition.y;
    Step(10);
    // Exact equality again: once at rest, the content may not creep by even a rounding step.
    EXPECT_EQ(content->anchoredPosition.y, rest);
}

TEST_F(ScrollFixture, NormalizedPositionAndSnap) {
    Build(ScrollRect::MovementType::Clamped);
    scroll->set_verticalNormalizedPosition(0.5f);
    // Half of the 400 range.
    EXPECT_NEAR(content->anchoredPosition.y, 200, 0.01f);
    auto* target = MakeElement("Row", content->gameObject(), {0, -300}, {200, 50});
    // The position is read with no frame in between, so the snap has to take effect within the
    // call.
    scroll->SnapTo(target->GetComponent<RectTransform>());
    // The row's pivot now sits at the view's centre.
    Vector3 p = target->GetComponent<RectTransform>()->position();
    EXPECT_NEAR(p.y, At(0, 0).y, 0.01f);
}

TEST_F(UiEventTest, SliderNotifiesOnlyWhenAskedTo) {
    auto* canvas = MakeCanvas();
    auto* go = MakeImage("Slider", canvas, {0, 0}, {200, 20})->gameObject();
    auto* slider = go->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 100;
    slider->wholeNumbers = true;
    auto* fill = MakeImage("Fill", go, {0, 0}, {0, 0});
    // The fill has zero sizeDelta and is pinned to the left edge, so its width comes from
    // anchorMax.x, which the slider sets to the value's share of the range.
    fill->rectTransform()->anchorMin = {0, 0};
    fill->rectTransform()->anchorMax = {0, 1};
    slider->fillRect = fill->rectTransform();
    std::vector<float> raised;
    slider->onValueChanged.Add([&](float v) { raised.push_back(v); });

    // Skipping the event must not skip the picture: the fill still moves to 40 / 100 = 0.4.
    slider->SetValueWithoutNotify(40);
    EXPECT_EQ(slider->value(), 40);
    EXPECT_TRUE(raised.empty());
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax.x, 0.4f);

    // Compared with the value set silently above, so that one counts as the current value even
    // though no listener heard of it.
    slider->set_value(40);  // unchanged: nothing
    EXPECT_TRUE(raised.empty());
    slider->set_value(62.6f);  // rounded, raised once
    slider->set_value(250);    // clamped
    // Listeners receive the stored value, not the one asked for: 62.6 arrives as 63 and 250 as
    // 100.
    EXPECT_EQ(raised, (std::vector<float>{63, 100}));

    raised.clear();
    // The slider spans x -100..100, so 50 is (50 + 100) / 200 = 0.75 of the way, or 75. Press and
    // release fall on the same spot and raise one event between them.
    Click(At(50, 0));  // three quarters along
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], 75);
}

TEST_F(UiEventTest, ToggleGroupKeepsExactlyOneOn) {
    auto* canvas = MakeCanvas();
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<int> events(3, 0);
    for (int i = 0; i < 3; ++i) {
        // Centres fall at -200, 0 and 200 with a width of 100, so the toggles never overlap and
        // each click has one possible target.
        auto* t = MakeImage("T", canvas, {-200.0f + 200 * i, 0}, {100, 100})->gameObject()->AddComponent<Toggle>();
        t->set_group(group);
        // The index is captured by value, since the loop variable is gone by the time the event
        // fires; events is shared by reference.
        t->onValueChanged.Add([&events, i](bool) { ++events[i]; });
        toggles.push_back(t);
    }
    Step();  // the group turns its first toggle on when none is
    EXPECT_TRUE(toggles[0]->isOn());
    // Drops whatever the group's own switching raised, so the counts below come from the clicks.
    std::fill(events.begin(), events.end(), 0);

    Click(At(-200, 0));  // the lit one: stays on, nothing raised
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_EQ(events, (std::vector<int>{0, 0, 0}));

    Click(At(200, 0));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // One click raises two events, one for the toggle going off and one for the toggle coming on.
    // The middle one did not change and stays silent.
    EXPECT_EQ(events, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(group->ActiveToggles().size(), 1u);

    // The group's rule holds for the silent setter too, not only for clicks.
    toggles[2]->SetIsOnWithoutNotify(false);  // the last one on cannot go off
    EXPECT_TRUE(toggles[2]->isOn());
    group->allowSwitchOff = true;
    // The same click on a lit toggle that was refused before now turns it off, leaving none on.
    Click(At(200, 0));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiEventTest, InputFieldTakesTypedTextWhileFocused) {
    auto* canvas = MakeCanvas();
    auto* box = MakeImage("Field", canvas, {0, 0}, {300, 40});
    auto* field = box->gameObject()->AddComponent<InputField>();
    auto* text = MakeElement("Text", box->gameObject(), {0, 0}, {300, 40})->AddComponent<Text>();
    field->textComponent = text;
    field->characterLimit = 5;
    std::string ended;
    field->onEndEdit.Add([&](std::string s) { ended = s; });

    // Text typed without focus is dropped rather than kept: it does not turn up after the click
    // below either.
    Input::QueueText("ignored");  // not focused yet
    Step();
    EXPECT_EQ(field->text(), "");

    Click(At(0, 0));
    EXPECT_TRUE(field->isFocused());
    // Five characters but six bytes in UTF-8, so the text fits only if the limit counts
    // characters.
    Input::QueueText("fée12");
    Step();
    EXPECT_EQ(field->text(), "fée12");
    Input::QueueText("3");  // over the limit
    Step();
    Input::SimulateKeyPress(KeyCode::Backspace);
    Step(2);
    // Backspace removes the 2, which shows that the 3 was refused and not held back somewhere. The
    // text component mirrors the result.
    EXPECT_EQ(field->text(), "fée1");
    EXPECT_EQ(text->text, "fée1");
    // Return ends the edit: focus goes and onEndEdit receives the final text.
    Input::SimulateKeyPress(KeyCode::Return);
    Step(2);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "fée1");
}

TEST_F(UiEventTest, LayoutGroupsPlaceChildren) {
    auto* canvas = MakeCanvas();
    auto* column = MakeElement("Column", canvas, {0, 0}, {100, 300});
    auto* v = column->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    v->padding.top = 5;
    auto* a = MakeElement("A", column, {}, {100, 40});
    auto* b = MakeElement("B", column, {}, {100, 60});
    auto* hidden = MakeElement("Hidden", column, {}, {100, 60});
    hidden->SetActive(false);
    // Runs the layout at once, so the corners can be read without stepping a frame.
    Canvas::ForceUpdateCanvases();
    Vector3 ca[4], cb[4];
    a->GetComponent<RectTransform>()->GetWorldCorners(ca);
    b->GetComponent<RectTransform>()->GetWorldCorners(cb);
    EXPECT_NEAR(ca[1].y, At(0, 150 - 5).y, 0.01f);         // top of A under the padding
    // The column's top is at 150, so B starts at 150 - 5 - 40 - 10 = 95.
    EXPECT_NEAR(cb[1].y, At(0, 150 - 5 - 40 - 10).y, 0.01f);  // B after A and the spacing

    auto* grid = MakeElement("Grid", canvas, {0, 0}, {250, 250})->AddComponent<GridLayoutGroup>();
    grid->cellSize = {50, 50};
    grid->spacing = {10, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(MakeElement("Cell", grid->gameObject(), {}, {1, 1})->GetComponent<RectTransform>());
    auto* fitter = grid->gameObject()->AddComponent<ContentSizeFitter>();
    // Replaces the height of 250 with what the rows need: five cells in three columns make two
    // rows, 2 * 50 + 10 = 110.
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(grid->GetComponent<RectTransform>()->size().y, 110, 0.01f);
    // The grid's cell size overrides the 1 x 1 the cells were made with.
    EXPECT_NEAR(cells[4]->size().x, 50, 0.01f);
    // The fifth cell: second row, second column.
    Vector3 c0 = cells[0]->position(), c4 = cells[4]->position();
    // One step is a cell plus its spacing, 50 + 10 = 60, across and down alike.
    EXPECT_NEAR(c4.x - c0.x, 60, 0.01f);
    EXPECT_NEAR(c0.y - c4.y, 60, 0.01f);
}

TEST_F(UiEventTest, AspectRatioFitterKeepsTheRatio) {
    auto* canvas = MakeCanvas();
    auto* frame = MakeElement("Frame", canvas, {0, 0}, {400, 200});
    auto* pic = MakeElement("Picture", frame, {0, 0}, {10, 10});
    auto* fitter = pic->AddComponent<AspectRatioFitter>();
    auto* rt = pic->GetComponent<RectTransform>();
    // The ratio is width over height, and the parent is 400 x 200. Fitting takes the largest size
    // inside it: ratio 4 is limited by the width, 400 / 4 = 100 high. Enveloping takes the
    // smallest size that covers it: ratio 4 needs 200 * 4 = 800 across.
    struct Case {
        AspectRatioFitter::AspectMode mode;
        float ratio;
        Vector2 size;
    } cases[] = {
        {AspectRatioFitter::AspectMode::FitInParent, 1.0f, {200, 200}},
        {AspectRatioFitter::AspectMode::FitInParent, 4.0f, {400, 100}},
        {AspectRatioFitter::AspectMode::EnvelopeParent, 1.0f, {400, 400}},
        {AspectRatioFitter::AspectMode::EnvelopeParent, 4.0f, {800, 200}},
    };
    for (auto& c : cases) {
        // One fitter serves all the cases, so each update must fully replace the size left by the
        // one before.
        fitter->aspectMode = c.mode;
        fitter->aspectRatio = c.ratio;
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(rt->size().x, c.size.x, 0.01f) << c.ratio;
        EXPECT_NEAR(rt->size().y, c.size.y, 0.01f) << c.ratio;
    }
    // With both anchors on one point, sizeDelta is the size itself, so the width is 300 and the
    // height follows as 300 / 1.5 = 200, overriding the 10.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = {300, 10};
    fitter->aspectMode = AspectRatioFitter::AspectMode::WidthControlsHeight;
    fitter->aspectRatio = 1.5f;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(rt->size().y, 200, 0.01f);
}

TEST_F(UiEventTest, CanvasScalerMatchesWidthOrHeight) {
    // Match 0 takes the width ratio and 1 the height ratio. In the first case the width gives 1080
    // / 1080 = 1, and the taller screen has no effect. In the last the ratios are 2 and 1; halfway
    // in log space is the square root of 2, about 1.414, where a plain average would give 1.5.
    struct Case {
        Vector2 reference, screen;
        float match, factor;
    } cases[] = {
        {{1080, 1920}, {1080, 2340}, 0, 1.0f},
        {{1080, 1920}, {1080, 1920}, 1, 1.0f},
        {{1080, 1920}, {540, 960}, 0.5f, 0.5f},
        {{800, 600}, {1600, 600}, 0.5f, std::sqrt(2.0f)},  // halfway in log space
    };
    auto* canvas = MakeCanvas();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    for (auto& c : cases) {
        scaler->referenceResolution = c.reference;
        scaler->matchWidthOrHeight = c.match;
        // The resolution is global state; the fixture's SetUp resets it before the next test. The
        // factor is read without a frame, so it must follow the change at once.
        Screen::SetResolution(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.factor, 1e-4f);
    }
    // The canvas rect is the screen in canvas units.
    Screen::SetResolution(540, 960);
    scaler->referenceResolution = {1080, 1920};
    // Both ratios are 0.5 here, so the match left over from the loop makes no difference: 960 /
    // 0.5 = 1920.
    EXPECT_NEAR(canvas->GetComponent<RectTransform>()->size().y, 1920, 0.01f);
}

TEST_F(UiEventTest, MovingTheTransformMovesTheElement) {
    auto* canvas = MakeCanvas();
    auto* img = MakeImage("Img", canvas, {10, 20}, {50, 50});
    auto* rt = img->rectTransform();
    EXPECT_EQ(rt->position(), Vector3(At(10, 20).x, At(10, 20).y, 0));
    // What tweens do: move the Transform; the anchored position follows.
    img->transform().set_localPosition({30, 20, 0});
    EXPECT_NEAR(rt->position().x, At(30, 20).x, 0.01f);
    EXPECT_NEAR(rt->anchoredPosition.x, 30, 0.01f);
    // The other direction: a write to the anchored position must show through both ways of reading
    // the local position.
    rt->anchoredPosition = {-5, 0};
    EXPECT_NEAR(rt->localPosition().x, -5, 0.01f);
    EXPECT_NEAR(img->transform().localPosition().x, -5, 0.01f);
    // Whichever side was written since the last sync wins.
    img->transform().set_localPosition({70, 0, 0});
    // Both sides are written with no read between them, and the later write, {1, 2}, must win over
    // the 70.
    rt->anchoredPosition = {1, 2};
    EXPECT_NEAR(rt->position().x, At(1, 2).x, 0.01f);
    // Repeats the Transform value used before the anchored write; it must still count as a new
    // write and carry over to the anchored position.
    img->transform().set_localPosition({70, 0, 0});
    EXPECT_NEAR(rt->position().x, At(70, 0).x, 0.01f);
    EXPECT_EQ(rt->anchoredPosition, Vector2(70, 0));
}

}  // namespace
