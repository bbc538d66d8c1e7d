/*
 * Builds the shared pieces of a picture menu: a masked list that scrolls sideways, and the
 * skinned, clickable back of a tile.
 */
#include "picturegames/PictureGameUi.h"

#include "core/SoundButton.h"
#include "core/menus/MenuUi.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Project::App::PictureGameUi {

using namespace MenuUi;

TileList MakeTileList(Engine::GameObject* parent) {
    Engine::GameObject* scrollGo = Node("Scroll", parent, {0, -10}, {1180, 260});
    scrollGo->AddComponent<Engine::RectMask2D>();
    TileList list;
    list.scroll = scrollGo->AddComponent<Engine::ScrollRect>();
    list.scroll->vertical = false;
    list.content = Node("Content", scrollGo, {0, 0}, {1180, 260});
    auto* crt = list.content->GetComponent<Engine::RectTransform>();
    // Anchor and pivot both sit at the left edge, so widening the content moves only its right
    // end: going from 1180 to 2000 adds all 820 on the right and the first tile stays put.
    crt->anchorMin = crt->anchorMax = {0, 0.5f};
    crt->pivot = {0, 0.5f};
    crt->anchoredPosition = {0, 0};
    list.scroll->content = crt;
    return list;
}

void MakeTileBack(Engine::GameObject& tile, Engine::Vector2 size) {
    Engine::EnsureRectTransform(&tile)->sizeDelta = size;
    auto* back = tile.AddComponent<Engine::Image>();
    back->color = kPanel;
    ApplySkin(back, "Panel");
    auto* rt = tile.GetComponent<Engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0.5f};
    tile.AddComponent<SoundButton>();
}

}  // namespace Project::App::PictureGameUi
