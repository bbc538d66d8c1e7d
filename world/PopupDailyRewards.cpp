/*
 * Runs a repeating cycle of daily rewards and lays out a tile for each day. CanShow compares this
 * run's start time with the saved due time; Show then moves the day and the due time forward,
 * saves both, prepares the tiles and opens the popup. A claim comes back from a tile through
 * OnClaim, which sends the bonus icon flying and closes. The progress is saved on opening, not on
 * claiming, so Show should follow a successful CanShow.
 */
#include "world/PopupDailyRewards.h"

#include "backend/DateTime.h"
#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupTemplateParts.h"
#include "world/WorldUi.h"

namespace Project::App {

using Utils::DateTime;

bool PopupDailyRewards::CanShow() {
    if (PrefsData::Instance()->Counter().LoginCount() == 1) return false;
    const DateTime start = AppData::Instance()->StartTime;
    // Without a known start time nothing can be compared, so no reward is offered.
    if (start.IsZero()) return false;
    return start >= PrefsData::Instance()->DailyRewards().NextRewardTime;
}

void PopupDailyRewards::Show() {
    auto& prefs = PrefsData::Instance()->DailyRewards();
    const DateTime start = AppData::Instance()->StartTime;
    // One missed day is forgiven; two whole days away start the cycle again.
    if ((start.Ticks() - prefs.NextRewardTime.Ticks()) / DateTime::TicksPerDay >= 2) prefs.Day = 0;
    // The next reward is due from midnight after the start's date, in UTC as
    // the start time itself: the same for every zone, and a change of the
    // device's zone can neither skip a day nor pay one twice.
    const DateTime utc = start.ToUniversalTime();
    // Cutting off the time of day and adding one day turns 14:30 on the 5th into 00:00 on the 6th.
    // A start at exactly midnight also moves to the next midnight, so the due time ends up later
    // than the start and CanShow turns false for this run.
    prefs.NextRewardTime = DateTime(utc.Ticks() - utc.Ticks() % DateTime::TicksPerDay + DateTime::TicksPerDay,
                                    Utils::DateTimeKind::Utc);
    const int n = static_cast<int>(items.size());
    // Days count from 1. With seven tiles, 0 becomes 1, 6 becomes 7 and 7 wraps to 1; without
    // tiles the day just grows, which avoids a division by zero.
    prefs.Day = n > 0 ? prefs.Day % n + 1 : prefs.Day + 1;
    prefs.Save();
    UpdateItems();
    gameObject()->SetActive(true);
}

void PopupDailyRewards::UpdateItems() {
    Engine::Ref<PopupDailyRewards> self(this);
    for (auto& item : items)
        if (auto* tile = item.get())
            tile->Init([self](BonusMoveController* icon) {
                if (auto* p = self.get()) p->OnClaim(icon);
            });
}

void PopupDailyRewards::OnClaim(BonusMoveController* icon) {
    if (icon) {
        // The icon moves out to the popup's parent because Close deactivates the popup and
        // everything below it, which would hide the icon in flight.
        icon->gameObject()->SetParent(gameObject()->parent(), true);
        // Without a target the icon's own position serves as the destination. It is read after the
        // change of parent and before the popup closes.
        const Engine::Vector3 target =
            BonusMoveTarget ? BonusMoveTarget->transform().position() : icon->transform().position();
        icon->Move(target, 1, true);
    }
    Close();
}

void PopupDailyRewards::Close() { gameObject()->SetActive(false); }

// Built once on the first call and shared afterwards. The number of entries sets the cycle's
// length, because the template makes one tile per entry and Show wraps at the tile count.
const std::vector<DailyRewardsPreset>& PopupDailyRewards::Days() {
    static const std::vector<DailyRewardsPreset> days = [] {
        auto coins = [](int day, int count, int icon) {
            DailyRewardsPreset p;
            p.Day = day, p.CurrencyCount = count, p.CurrencyIconId = icon;
            return p;
        };
        auto bonus = [](int day, ImprovementType type, int count) {
            DailyRewardsPreset p;
            p.Day = day, p.BonusType = type, p.BonusCount = count;
            return p;
        };
        return std::vector<DailyRewardsPreset>{coins(1, 10, 0),
                                               bonus(2, ImprovementType::HINT, 1),
                                               coins(3, 20, 0),
                                               bonus(4, ImprovementType::EXTRA_TIME, 1),
                                               coins(5, 30, 1),
                                               bonus(6, ImprovementType::EXTRA_MOVE, 1),
                                               coins(7, 50, 1)};
    }();
    return days;
}

void PopupDailyRewards::BuildTemplate(Engine::GameObject& root) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {1220, 520}, kPanel);
    auto* view = root.AddComponent<PopupDailyRewards>();
    LocalizedLabel("Title", panel, {0, 210}, {800, 64}, "popup_daily_title", 42);
    const auto& days = Days();
    const float step = 168;
    // Centres the row: seven tiles with a step of 168 start at -504 and end at 504. At a width of
    // 156 this leaves gaps of 12.
    const float left = -step * (static_cast<float>(days.size()) - 1) / 2;
    for (size_t i = 0; i < days.size(); ++i) {
        Engine::GameObject* tileObject =
            Node("Day", panel, {left + step * static_cast<float>(i), -20}, {156, 330});
        // Each day a card of its own, outlined on the popup's white.
        auto* card = tileObject->AddComponent<Engine::Image>();
        card->color = Engine::Color(1.0f, 1.0f, 1.0f, 0.95f);
        if (ApplySkin(card, "Card")) card->color = Engine::Color::White();
        auto* tile = tileObject->AddComponent<DailyRewardsItem>();
        tile->preset = days[i];
        tile->title = Label("Title", tileObject, {0, 135}, {150, 44}, "", 26);
        const Engine::Color coinColors[2] = {kAccent, Engine::Color(1.0f, 0.6f, 0.2f, 1.0f)};
        const char* coinIcons[2] = {"Coin", "Coins"};
        const float coinSizes[2] = {64, 88};
        // Both coin icons are built and hidden for every tile, in the order of the icon ids 0 and
        // 1 used by Days. The count label is a child of its icon and so is hidden with it.
        for (int c = 0; c < 2; ++c) {
            Engine::Image* icon = Box("CurrencyIcon", tileObject, {0, 40}, {coinSizes[c], coinSizes[c]}, coinColors[c]);
            ShowIcon(icon, coinIcons[c])->raycastTarget = false;
            tile->currencyIcons.push_back(icon);
            // Keeps the label 26 below the icon's lower edge: -58 for the icon of 64, -70 for the
            // one of 88.
            tile->currencyCount.push_back(Label("Count", icon->gameObject(), {0, -coinSizes[c] / 2 - 26}, {150, 40}, "", 30));
            icon->gameObject()->SetActive(false);
        }
        Engine::Image* bonusImage = Box("BonusIcon", tileObject, {0, 40}, {80, 80}, Engine::Color(0.7f, 0.55f, 0.95f, 1.0f));
        bonusImage->raycastTarget = false;
        auto* mover = bonusImage->gameObject()->AddComponent<BonusMoveController>();
        mover->Image = bonusImage;
        tile->bonusIcon = mover;
        tile->bonusTitle = Label("BonusTitle", tileObject, {0, -32}, {164, 60}, "", 16);

        Engine::Button* claim = MakeButton("BottomClaimRoot", tileObject, {0, -125}, {140, 60}, kGreen, "popup_btn_claim");
        WorldUi::OnTap(claim, tile, &DailyRewardsItem::Claim);
        tile->BottomClaimRoot = claim->gameObject();
        // A day already taken shows the tick.
        Engine::Image* done = Box("BottomDoneRoot", tileObject, {0, -125}, {64, 64}, Engine::Color(0.42f, 0.82f, 0.5f, 1.0f));
        ShowIcon(done, "Check")->raycastTarget = false;
        tile->BottomDoneRoot = done->gameObject();
        // Days still to come are veiled lightly: their texts stay readable and
        // the veil, in the card's own shape, keeps its outline.
        Engine::Image* later = Box("BottomTransparentRoot", tileObject, {0, 0}, {156, 330}, Engine::Color(1, 1, 1, 0.45f));
        if (ApplySkin(later, "Card")) later->color = Engine::Color(1, 1, 1, 0.25f);
        // The veil covers the whole tile, so it must not catch the taps meant for what lies under
        // it.
        later->raycastTarget = false;
        tile->BottomTransparentRoot = later->gameObject();
        // Appending in loop order keeps the tiles in day order.
        view->items.push_back(tile);
    }
    view->BonusMoveTarget = Node("BonusMoveTarget", &root, {0, -330}, {10, 10});
    WorldUi::MakeCloseButton(panel, {575, 225}, view, &PopupDailyRewards::Close);
    root.SetActive(false);
}

}  // namespace Project::App
