#pragma once
// The prizes of an ended contest, claimed once: the contest scene and the
// room both grant them through here.
#include <functional>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "online/FashionContestRecords.h"

namespace Project::App {

namespace ContestPrizes {
// Marks the last prizes as got, forgets the contest's names, saves, then
// grants each prize in list order by its kind. A prize that cannot be read
// (coins that are no whole number, a bonus that is no kind) is logged and
// skipped; the others are granted. `withLog` adds the contest scene's lines.
void Grant(const FashionContestRewardItem& item, bool withLog);
}  // namespace ContestPrizes

// The room's marker for new likes on the player's own entry.
class NewLikesChecker : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> heartObject;
    void CheckDiff();

protected:
    void OnEnable() override;
};

}  // namespace Project::App
