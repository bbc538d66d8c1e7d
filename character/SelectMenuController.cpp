/*
 * Fills the list once, in Awake, by copying the item template for each fairy in PresetsData, and
 * keeps the copies' ModelItem components in Items for deselecting and for measuring the list. The
 * start button begins locked and is released through OnBtnEnableStart.
 */
#include "character/SelectMenuController.h"

#include <algorithm>

#include "character/ModelPreset.h"
#include "core/PresetsData.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Project::App {

// A null preset leaves the picture as it is, but the number is still written and the frame hidden.
void ModelItem::Set(std::shared_ptr<ModelPreset> preset, int number) {
    Preset = std::move(preset);
    if (auto* img = Image.get(); img && Preset) {
        SpriteRef sprite = Preset->Sprite;
        img->sprite = sprite.GetAsset();
    }
    if (auto* n = Number.get()) n->text = std::to_string(number);
    Deselect();
}

void ModelItem::Select() {
    if (auto* f = Frame.get()) f->SetActive(true);
}

void ModelItem::Deselect() {
    if (auto* f = Frame.get()) f->SetActive(false);
}

void SelectMenuController::Awake() {
    if (auto* start = StartButton.get()) start->interactable = false;
    Engine::GameObject* original = ItemTemplate.get();
    Engine::GameObject* list = Content ? Content->gameObject() : nullptr;
    if (!original || !list) return;
    int number = 0;
    for (const auto& preset : PresetsData::Instance()->Models) {
        // Skipped before the counter moves, so an empty entry leaves no gap in the numbers: fairy,
        // null, fairy gives 1 and 2.
        if (!preset) continue;
        Engine::GameObject* copy = Engine::GameObject::Instantiate(original, list);
        copy->SetActive(true);
        auto* item = copy->GetComponent<ModelItem>();
        if (!item) continue;
        item->Set(preset, ++number);
        Items.emplace_back(item);
    }
}

float SelectMenuController::ItemSize() const {
    const auto* rt = ItemTemplate ? ItemTemplate->GetComponent<Engine::RectTransform>() : nullptr;
    return (rt ? rt->rect().width : 0) + 4;
}

// With a 200-wide template an item takes 204. Ten items make 2040, so in an 800-wide window x
// stays between -1240 and 0. Three items make 612; the min turns the positive 188 into 0, which
// pins the list at 0 and keeps the lower bound from passing the upper one, as std::clamp requires.
float SelectMenuController::ClampScroll(float x) const {
    const float window = Viewport ? Viewport->rect().width : 0;
    const float list = ItemSize() * static_cast<float>(Items.size());
    return std::clamp(x, std::min(0.0f, window - list), 0.0f);
}

void SelectMenuController::OnBtnEnableStart() {
    if (auto* start = StartButton.get()) start->interactable = true;
}

void SelectMenuController::DeselectItems() {
    for (auto& item : Items)
        if (item) item->Deselect();
}

void SelectMenuController::OnBtnBack() { gameObject()->SetActive(false); }

void SelectMenuController::OnBtnStart() { gameObject()->SetActive(false); }

}  // namespace Project::App
