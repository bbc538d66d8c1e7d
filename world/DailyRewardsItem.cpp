/*
 * Fills one tile of the daily rewards and pays it out when it is claimed. Init chooses between a
 * coin look and a bonus look by whether the preset has a currency count, then sets the tile's
 * bottom state by comparing its day with the day in the prefs. Claim makes the same coin or bonus
 * choice, so what is shown and what is paid come from the same doubled amounts. The callback
 * stored by Init is what Claim reports to.
 */
#include "world/DailyRewardsItem.h"

#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "world/WorldUi.h"

namespace Project::App {

ShopPreset* DailyRewardsItem::Shop() { return PresetsData::Instance()->Shop.get(); }
DailyRewardsPrefs& DailyRewardsItem::Prefs() { return PrefsData::Instance()->DailyRewards(); }

void DailyRewardsItem::Init(std::function<void(BonusMoveController*)> callback) {
    onClaim = std::move(callback);
    if (title)
        title->text = Localization::Format(WorldUi::Text("title_day", "title_day"), {std::to_string(preset.Day)});
    if (IsCoins()) {
        if (bonusIcon) bonusIcon->gameObject()->SetActive(false);
        for (size_t i = 0; i < currencyIcons.size(); ++i) {
            // Just the icon whose index equals CurrencyIconId stays on. With an id of 1 and a
            // CurrencyCount of 50, the second icon shows and its text reads "100".
            const bool mine = static_cast<int>(i) == preset.CurrencyIconId;
            if (currencyIcons[i]) currencyIcons[i]->gameObject()->SetActive(mine);
            // The bounds check lets currencyCount be shorter than currencyIcons; an icon without a
            // text simply shows no amount.
            if (mine && i < currencyCount.size() && currencyCount[i])
                currencyCount[i]->text = std::to_string(CurrencyAmount());
        }
        if (bonusTitle) bonusTitle->text = "";
    } else {
        for (auto& icon : currencyIcons)
            if (icon) icon->gameObject()->SetActive(false);
        ShopPreset* shop = Shop();
        const BonusItem* item = nullptr;
        if (shop) {
            auto& byType = shop->BonusByType();
            // item points into the shop's own map, so it is used only within this call and not
            // kept.
            if (auto it = byType.find(preset.BonusType); it != byType.end()) item = &it->second;
        }
        if (!item) {
            Engine::Log::Error("Daily reward of day " + std::to_string(preset.Day) +
                               ": the shop has no bonus of its type");
            if (bonusIcon) bonusIcon->gameObject()->SetActive(false);
        } else {
            if (bonusIcon) {
                if (bonusIcon->Image) MenuUi::ShowPicture(bonusIcon->Image.get(), BonusItem(*item).Sprite.GetAsset());
                bonusIcon->gameObject()->SetActive(true);
            }
            if (bonusTitle)
                bonusTitle->text = WorldUi::Text(item->TitleKey, "") + " x" + std::to_string(BonusAmount());
        }
    }
    // Exactly one of the three states holds for a tile. With Day at 3, tiles 1 and 2 are done,
    // tile 3 can be claimed and tile 4 onwards is still to come.
    const int day = Prefs().Day;
    if (BottomDoneRoot) BottomDoneRoot->SetActive(preset.Day < day);
    if (BottomClaimRoot) BottomClaimRoot->SetActive(preset.Day == day);
    if (BottomTransparentRoot) BottomTransparentRoot->SetActive(preset.Day > day);
}

void DailyRewardsItem::Claim() {
    // A tile of a past or future day returns before anything is paid and before the callback runs.
    if (preset.Day != Prefs().Day) return;
    if (!IsCoins()) {
        PrefsData::Instance()->Bonuses().AddCount(preset.BonusType, BonusAmount());
        // Stays null when the tile has no icon to copy; the bonus is still added and the callback
        // still runs, so it must accept null for a bonus too.
        BonusMoveController* flying = nullptr;
        if (bonusIcon) {
            // A copy of the icon: same place, size and picture.
            Engine::GameObject* source = bonusIcon->gameObject();
            Engine::GameObject* copy = Engine::GameObject::Create(source->name() + "(Clone)", source->parent());
            auto* rect = Engine::EnsureRectTransform(copy);
            if (auto* from = source->GetComponent<Engine::RectTransform>()) {
                rect->anchoredPosition = from->anchoredPosition;
                rect->sizeDelta = from->sizeDelta;
            }
            auto* image = copy->AddComponent<Engine::Image>();
            if (bonusIcon->Image) {
                image->sprite = bonusIcon->Image->sprite;
                image->color = bonusIcon->Image->color;
                image->preserveAspect = bonusIcon->Image->preserveAspect;
            }
            // The copy must not catch taps meant for what lies under it while it is on screen.
            image->raycastTarget = false;
            flying = copy->AddComponent<BonusMoveController>();
            flying->Image = image;
        }
        if (onClaim) onClaim(flying);
    } else {
        AppData* app = AppData::Instance();
        app->CurrencySoft(app->CurrencySoft() + CurrencyAmount());
        if (onClaim) onClaim(nullptr);
    }
}

}  // namespace Project::App
