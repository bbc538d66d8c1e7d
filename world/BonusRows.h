#pragma once
// The row building that the shop's bonus tab and the bonus shop share: rows
// built so far are hidden, then one row per catalogue item, reused by index
// or made from the row template under the content object, shown and filled.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "world/ShopUIBonusItem.h"

namespace Project::App::BonusRows {

// Returns the rows that are new in this build, in order.
std::vector<ShopUIBonusItem*> Build(std::vector<Engine::Ref<ShopUIBonusItem>>& rows, const std::vector<BonusItem>& items,
                                    const std::string& rowTemplate, Engine::GameObject* content);
void UpdateAll(const std::vector<Engine::Ref<ShopUIBonusItem>>& rows);

}  // namespace Project::App::BonusRows
