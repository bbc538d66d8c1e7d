#pragma once
// The bonus kinds: mini-game helps (0..3) and the match-3 boosters (4..7).
#include "backend/Json.h"

namespace Project::App {

enum class ImprovementType {
    HINT = 0,
    EXTRA_TIME = 1,
    EXTRA_MOVE = 2,
    STARGLEE_HELP = 3,
    MATCH3_BOOST_LOLLIPOP = 4,
    MATCH3_BOOST_BOMB = 5,
    MATCH3_BOOST_SWITCH = 6,
    MATCH3_BOOST_COLOR_BOMB = 7,
};
LUMORA_ENUM_NAMES(ImprovementType, HINT, EXTRA_TIME, EXTRA_MOVE, STARGLEE_HELP, MATCH3_BOOST_LOLLIPOP,
                  MATCH3_BOOST_BOMB, MATCH3_BOOST_SWITCH, MATCH3_BOOST_COLOR_BOMB)

}  // namespace Project::App
