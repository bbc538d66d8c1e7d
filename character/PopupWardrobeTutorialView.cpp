/*
 * Guides the player to the wardrobe button by lifting that button above a dark overlay and
 * pointing a hand and a description at it. ShowInRoom checks CanShow, finds or creates the
 * overlay, attaches a click listener through SetButton and calls Show. Lift moves the real button
 * onto a temporary canvas and Drop returns it, so every path that ends the overlay has to go
 * through Drop. A click in a room loads the wardrobe scene; a click elsewhere marks the tutorial
 * complete and saves that.
 */
#include "character/PopupWardrobeTutorialView.h"

#include <algorithm>

#include "character/CharacterModel.h"
#include "character/ManagerMT.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupManager.h"
#include "core/presets/ScenesConfig.h"
#include "core/widgets/PulseAnimation.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Project::App {

// Needs a current ManagerMT with a model and her saved data, and at least one saved look that has
// a preview. The completed flag is tested first, so a finished tutorial never looks further.
bool PopupWardrobeTutorialView::CanShow() {
    if (!PrefsData::IsAlive() || PrefsData::Instance()->Tutorial().IsWardrobeComplete) return false;
    ManagerMT* mt = ManagerMT::Current.get();
    CharacterModel* model = mt ? mt->model.get() : nullptr;
    CharacterPrefsData* prefs = model ? model->GetCharactersPrefs() : nullptr;
    if (!prefs) return false;
    for (const auto& look : prefs->SavedAppearances)
        if (look.Preview) return true;
    return false;
}

// Keeps at most one listener: the one on the previous button is removed before the new one is
// added, and 0 in listener_ means none. Passing null only detaches.
void PopupWardrobeTutorialView::SetButton(Engine::Button* button) {
    if (Engine::Button* old = wardrobeButton.get(); old && listener_) old->onClick.Remove(listener_);
    listener_ = 0;
    wardrobeButton = button;
    if (!button) return;
    Engine::Ref<PopupWardrobeTutorialView> self(this);
    listener_ = button->onClick.Add([self] {
        // The listener can stay attached while the overlay is hidden, so clicks count only while
        // it is shown.
        if (auto* t = self.get(); t && t->IsShow) t->OnWardrobeButton();
    });
}

void PopupWardrobeTutorialView::Lift() {
    Engine::Button* button = wardrobeButton.get();
    // A second lift without a Drop would record the temporary canvas as the button's home and lose
    // the real one.
    if (!button || lifted_) return;
    Engine::GameObject* go = button->gameObject();
    buttonHome_ = go->parent();
    buttonSibling_ = go->GetSiblingIndex();
    auto* rt = go->GetComponent<Engine::RectTransform>();
    // Taken before the reparenting, which keeps the local values and so would put the button
    // elsewhere on the screen.
    const Engine::Vector3 at = rt ? rt->position() : Engine::Vector3{};
    if (rt) homePosition_ = rt->anchoredPosition;
    Engine::GameObject* canvas = MenuUi::MakeCanvas("WardrobeTutorialButtonCanvas", 100);
    Engine::GameObject* frame = MenuUi::FullNode("Frame", canvas);
    go->SetParent(frame, false);
    // Where it was on the screen, now above the overlay.
    if (rt) rt->set_position(at);
    liftCanvas_ = canvas;
    lifted_ = true;
}

// Undoes Lift and does nothing when the button is not lifted, so the closing paths may all call
// it. The parent is restored first, because the sibling index and anchored position only have
// meaning under it.
void PopupWardrobeTutorialView::Drop() {
    if (!lifted_) return;
    lifted_ = false;
    if (Engine::Button* button = wardrobeButton.get(); button && buttonHome_) {
        button->gameObject()->SetParent(buttonHome_.get(), false);
        button->gameObject()->SetSiblingIndex(buttonSibling_);
        if (auto* rt = button->GetComponent<Engine::RectTransform>()) rt->anchoredPosition = homePosition_;
    }
    // Destroyed only after the button has left it, since destroying a canvas object takes its
    // children along.
    if (liftCanvas_) Engine::GameObject::Destroy(liftCanvas_.get());
    liftCanvas_.reset();
}

// Offsets are multiplied by the canvas scale to stay the same size in the design's units. For a
// button from x 100 to 300 with its bottom at 500 and a scale of 2, the hand goes to (200, 420)
// and the description to y 240.
void PopupWardrobeTutorialView::PlaceHints() {
    Engine::Button* button = wardrobeButton.get();
    auto* target = button ? button->GetComponent<Engine::RectTransform>() : nullptr;
    auto* own = GetComponent<Engine::RectTransform>();
    Engine::Canvas* canvas = own ? own->canvas() : nullptr;
    if (!target || !canvas) return;
    const float scale = canvas->rootCanvas()->scaleFactor();
    Engine::Vector3 c[4];
    target->GetWorldCorners(c);
    const float midX = (c[0].x + c[2].x) / 2, bottom = std::min(c[0].y, c[2].y);
    const Engine::Rect screen = canvas->rootCanvas()->pixelRect();
    // The hand just under the button, the description under the hand, kept on the screen.
    if (auto* hand = tutorialHand ? tutorialHand->GetComponent<Engine::RectTransform>() : nullptr)
        hand->set_position({midX, bottom - 40 * scale, 0});
    if (auto* desc = descGroup ? descGroup->GetComponent<Engine::RectTransform>() : nullptr) {
        // Half the description's scaled width plus a margin. At scale 2 a width of 300 gives 324,
        // so a description centred on 200 is pushed right to 324 on a screen that starts at 0.
        const float half = desc->rect().width / 2 * scale + 12 * scale;
        const float x = std::clamp(midX, screen.x + half, screen.x + screen.width - half);
        desc->set_position({x, bottom - 130 * scale, 0});
    }
}

void PopupWardrobeTutorialView::Show() {
    Lift();
    if (tutorialHand) tutorialHand->SetActive(false);
    if (Engine::Button* button = wardrobeButton.get()) {
        // Animation is stopped before PlaceHints measures the button, because a pulse in progress
        // would change the corners it reads.
        if (auto* animator = button->GetComponent<Engine::Animator>()) animator->set_enabled(false);
        if (auto* pulse = button->GetComponent<PulseAnimation>()) pulse->StopAnimation();
    }
    PlaceHints();
    if (background) background->alpha = 0;
    if (titleGroup) titleGroup->gameObject()->SetActive(false);
    if (descGroup) descGroup->alpha = 0;
    gameObject()->SetActive(true);
    // A sequence left from an earlier Show would otherwise go on changing the same elements
    // alongside the new one.
    if (sequence_) sequence_->Kill();
    auto seq = Engine::Tweens::NewSequence();
    // With all parts present the background is in at 1.0 s, the title at 1.2 s and gone again at
    // 4.4 s, when the hand appears; the description is fully visible at 4.6 s. Without a title the
    // hand comes at 1.0 s.
    seq->AppendInterval(0.5f);
    if (background) seq->Append(Engine::Tweens::Fade(*background, 1, 0.5f));
    if (Engine::CanvasGroup* title = titleGroup.get()) {
        Engine::Ref<Engine::CanvasGroup> t(title);
        // Sets the starting values at the moment the title appears, just before the fade and the
        // joined scaling run together from them.
        seq->AppendCallback([t] {
            if (!t) return;
            t->gameObject()->SetActive(true);
            t->alpha = 0;
            t->transform().set_localScale({0.5f, 0.5f, 0.5f});
        });
        seq->Append(Engine::Tweens::Fade(*title, 1, 0.2f));
        seq->Join(Engine::Tweens::Scale(title->transform(), 1.0f, 0.2f));
        seq->AppendInterval(3.0f);
        seq->Append(Engine::Tweens::Fade(*title, 0, 0.2f));
    }
    Engine::Ref<Engine::GameObject> hand = tutorialHand;
    seq->AppendCallback([hand] {
        if (hand) hand->SetActive(true);
    });
    if (descGroup) seq->Append(Engine::Tweens::Fade(*descGroup, 1, 0.2f));
    seq->SetTarget(this);
    sequence_ = seq;
}

// The button goes back to its own parent before anything else happens, whichever branch follows.
// The room branch leaves the tutorial unfinished, so it can be shown again in the wardrobe.
void PopupWardrobeTutorialView::OnWardrobeButton() {
    if (Engine::Button* button = wardrobeButton.get(); button && listener_) button->onClick.Remove(listener_);
    listener_ = 0;
    Drop();
    SceneLoader* loader = SceneLoader::IsAlive() ? SceneLoader::Instance() : nullptr;
    if (loader && ScenesConfig::IsRoomType(loader->CurrentSceneType)) {
        // The room's own button opens the wardrobe too; one load is enough.
        if (!loader->IsLoading()) loader->LoadScene(SceneType::Wardrobe, 0, ActionAfterLoadSceneType::None);
        return;
    }
    auto& tutorial = PrefsData::Instance()->Tutorial();
    tutorial.IsWardrobeComplete = true;
    tutorial.Save();
    Close();
}

void PopupWardrobeTutorialView::Close() {
    // Stops the running fades and callbacks before the button is returned and the overlay hidden.
    if (sequence_) sequence_->Kill();
    sequence_.reset();
    Drop();
    gameObject()->SetActive(false);
}

// Covers a release without a Close: the button lives on a separate canvas at that time and has to
// be handed back before the base class releases the popup.
void PopupWardrobeTutorialView::OnReleaseResource() {
    if (sequence_) sequence_->Kill();
    sequence_.reset();
    Drop();
    LumoraPopupView::OnReleaseResource();
}

// Returns true only when the overlay was really shown; a caller can go on with something else on
// false.
bool PopupWardrobeTutorialView::ShowInRoom() {
    if (!CanShow()) return false;
    auto* popups = PopupManager::Existing();
    auto* tutorial = popups ? static_cast<PopupWardrobeTutorialView*>(
                                  popups->GetRegisteredPopup(typeid(PopupWardrobeTutorialView)))
                            : nullptr;
    if (!tutorial) {
        // Placed on the room's popup canvas the first time it is needed.
        auto* registry = Engine::FindObjectOfType<LumoraPopupManager>();
        Engine::GameObject* made =
            registry ? Engine::Resources::Instantiate(TemplatePath, registry->gameObject()) : nullptr;
        tutorial = made ? made->GetComponent<PopupWardrobeTutorialView>() : nullptr;
    }
    Engine::Button* button = nullptr;
    // The button is recognised by its object name alone, so renaming "BtnWardrobe" in a room would
    // make this return false with the warning below.
    for (auto* b : Engine::FindObjectsOfType<Engine::Button>(true))
        if (b->gameObject()->name() == "BtnWardrobe") {
            button = b;
            break;
        }
    if (!tutorial || !button) {
        Engine::Log::Warning("Wardrobe tutorial: no overlay or no wardrobe button in this room");
        return false;
    }
    if (tutorial->wardrobeButton.get() != button) tutorial->SetButton(button);
    tutorial->Show();
    return true;
}

}  // namespace Project::App
