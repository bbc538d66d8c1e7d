#pragma once
// What the picture games' menus share: the sideways list of picture tiles.
#include "engine/GameObject.h"
#include "engine/ui/ScrollRect.h"

namespace Project::App::PictureGameUi {

struct TileList {
    Engine::ScrollRect* scroll = nullptr;
    Engine::GameObject* content = nullptr;  // the tiles' parent, growing to the right
};
// A list under `parent`, scrolled sideways, its content anchored at the left.
TileList MakeTileList(Engine::GameObject* parent);
// A tile's rounded back of that size, anchored at the content's left edge.
void MakeTileBack(Engine::GameObject& tile, Engine::Vector2 size);

}  // namespace Project::App::PictureGameUi
