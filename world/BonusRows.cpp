/*
 * Fills a list of shop rows from catalogue items and refreshes the visible ones later. Build keeps
 * rows aligned with items by index, so row i shows item i.
 */
#include "world/BonusRows.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"

namespace Project::App::BonusRows {

std::vector<ShopUIBonusItem*> Build(std::vector<Engine::Ref<ShopUIBonusItem>>& rows, const std::vector<BonusItem>& items,
                                    const std::string& rowTemplate, Engine::GameObject* content) {
    std::vector<ShopUIBonusItem*> made;
    for (auto& row : rows)
        if (auto* r = row.get()) r->Hide();
    for (size_t i = 0; i < items.size(); ++i) {
        ShopUIBonusItem* row = i < rows.size() ? rows[i].get() : nullptr;
        if (!row) {
            Engine::GameObject* instance = Engine::Resources::Instantiate(rowTemplate, content);
            row = instance ? instance->GetComponent<ShopUIBonusItem>() : nullptr;
            if (!row) {
                Engine::Log::Error("Bonus row template " + rowTemplate + " carries no ShopUIBonusItem");
                // Later items would need the same template, so building stops; rows filled so far
                // stay shown.
                return made;
            }
            // A dead reference is replaced in its own slot; a missing slot is appended, which
            // keeps the indexes aligned.
            if (i < rows.size()) rows[i] = row;
            else rows.push_back(row);
            made.push_back(row);
        }
        row->Show();
        row->Fill(items[i]);
    }
    return made;
}

void UpdateAll(const std::vector<Engine::Ref<ShopUIBonusItem>>& rows) {
    // Rows left hidden because the catalogue shrank are skipped.
    for (auto& row : rows)
        if (auto* r = row.get(); r && r->gameObject()->activeSelf()) r->UpdateItem();
}

}  // namespace Project::App::BonusRows
