/*
 * Turns JSON text into a Level, a Tutorial or a GameConfiguration, and answers the later questions
 * about scores, stars and goals from those records. The three public readers share one path:
 * Guarded parses the text and runs a lambda that walks the members, and small typed readers such
 * as IntOf and EnumOf check a value before it is stored. A fault throws, the half-filled record is
 * dropped as the stack unwinds, and Guarded hands back an empty optional with the message. A path
 * such as "level.tiles[3].type" grows on the way down, so that the message can name the spot.
 * Order matters where one member decides how another is read or checked, as width and height do
 * for the cell count.
 */
#include "minigames/match3/model/Level.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Mosslight::Game::Common {

using nlohmann::json;

namespace {

// Thrown for faults found by the checks in these readers. It derives from std::runtime_error so
// that the one catch in Guarded takes it together with the exceptions of the JSON and standard
// libraries.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Since it never returns, value-returning readers can end in a call to it without a return
// statement, and code after a failed check can rely on the check having held.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw LoadError(where + ": " + what); }

// Gives the position in `names`, which callers cast straight to the enumeration, so a name table
// must stand in the order of the enumeration's values. With a table of four names, the third name
// and the number 2 both give 2, while 4 and -1 fail. Names must match exactly, upper and lower
// case included. A digit string such as "2" is looked up as a name; only MapOf turns digit keys
// into numbers first.
template <size_t N>
int EnumOf(const json& j, const std::array<std::string_view, N>& names, const std::string& where) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        for (size_t i = 0; i < N; ++i)
            if (names[i] == s) return static_cast<int>(i);
        Fail(where, "no value named \"" + s + "\"");
    }
    if (j.is_number_integer()) {
        const auto v = j.get<long long>();
        if (v < 0 || v >= static_cast<long long>(N)) Fail(where, "value " + std::to_string(v) + " out of range");
        return static_cast<int>(v);
    }
    Fail(where, "expected a name or a number");
}

// The special candy kinds are named by colour and shape.
int SpecialCandyOf(const json& j, const std::string& where) {
    // The codes are three shapes of six colours, 0 to 17, and the colour bomb at 18, so 18 is the
    // highest number allowed.
    if (j.is_number_integer()) {
        const auto v = j.get<long long>();
        if (v < 0 || v > 18) Fail(where, "value out of range");
        return static_cast<int>(v);
    }
    if (!j.is_string()) Fail(where, "expected a name or a number");
    const auto& s = j.get_ref<const std::string&>();
    // The bomb has no colour in its name, so it is tested before the search over colour and shape.
    // Its code follows the three groups of six: 3 * 6 = 18.
    if (s == "ColorBomb") return 18;
    static constexpr std::string_view kShapes[] = {"CandyHorizontalStriped", "CandyVerticalStriped", "CandyWrapped"};
    // Builds the candidate names as colour followed by shape and compares them whole. The shape
    // picks the group of six and the colour the place within it: a vertical stripe (shape 1) in
    // the colour at index 2 gives 1 * 6 + 2 = 8. Reordering kShapes would change the codes that
    // the names stand for.
    for (int shape = 0; shape < 3; ++shape)
        for (int c = 0; c < kColorCount; ++c)
            if (s == std::string(kCandyColorNames[static_cast<size_t>(c)]) + std::string(kShapes[shape]))
                return shape * 6 + c;
    Fail(where, "no special candy named \"" + s + "\"");
}

// Only numbers written as integers pass: the parser stores 5.0 and 1e2 as floating point, so both
// are refused, as is the text "5".
int IntOf(const json& j, const std::string& where) {
    if (!j.is_number_integer()) Fail(where, "expected a whole number");
    const auto v = j.get<long long>();
    // The range is tested on the wide value, because after the narrowing cast an oversized number
    // could no longer be told from a valid one.
    if (v < INT32_MIN || v > INT32_MAX) Fail(where, "number out of range");
    return static_cast<int>(v);
}
// Whole numbers are accepted as well as fractions, so a zoom may be written 1 or 1.0. The value is
// rounded to the nearest float where it has more digits than a float holds.
float FloatOf(const json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number");
    return j.get<float>();
}
// Strict on purpose of type: the numbers 0 and 1 and the texts "true" and "false" are all refused.
bool BoolOf(const json& j, const std::string& where) {
    if (!j.is_boolean()) Fail(where, "expected true or false");
    return j.get<bool>();
}
// Unlike the number and flag readers, this one takes null, which reads as an empty text; a hint of
// null is therefore no fault.
std::string StringOf(const json& j, const std::string& where) {
    if (j.is_null()) return {};
    if (!j.is_string()) Fail(where, "expected a text");
    return j.get<std::string>();
}
// Returns the very reference it was given, so it can stand alone as a check or be bound to a name.
// The result lives only as long as the parsed document.
const json& ObjectOf(const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object");
    return j;
}
const json& ArrayOf(const json& j, const std::string& where) {
    if (!j.is_array()) Fail(where, "expected a list");
    return j;
}

// Calls `read` with the member when the object has it.
template <class F>
void Member(const json& obj, const char* name, const std::string& where, F&& read) {
    // An absent member is no fault: the record simply keeps its default, and a member that is
    // required must be checked by the caller afterwards. A member that is present but null still
    // goes to `read`, where IntOf, for one, rejects it.
    auto it = obj.find(name);
    if (it != obj.end()) read(*it, where + "." + name);
}

// The entry's class: "" for an entry without "$type" (the declared base class).
std::string ClassOf(const json& obj, const std::string& where) {
    auto it = obj.find("$type");
    if (it == obj.end()) return {};
    if (!it->is_string()) Fail(where, "\"$type\" must be a text");
    std::string name = it->get<std::string>();
    // Some writers add the assembly after a comma.
    if (auto comma = name.find(','); comma != std::string::npos) name.resize(comma);
    // Searching backwards from position 0 can only match at the very start, so this is a "begins
    // with" test. It runs after the comma cut, so "Mosslight.Game.Common.CandyTile, Something"
    // ends up as "CandyTile", the short form that the callers compare.
    if (name.rfind(kTypePrefix, 0) != 0) Fail(where, "unknown class \"" + name + "\"");
    return name.substr(kTypePrefix.size());
}

// A map keyed by an enumeration: an object keyed by the names, or a list of {"Key", "Value"}.
template <size_t N, class V>
void MapOf(const json& j, const std::array<std::string_view, N>& names, const std::string& where, V&& put) {
    // `put` receives the key's index in `names`, the value still as JSON, and the path for
    // messages; converting the value is the caller's part.
    if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            // Holds the text at first and may be replaced by a number below, so that EnumOf picks
            // its own branch by the JSON type. A run of digits too long for long long makes
            // std::stoll throw, which ends in Guarded as a failed load.
            json k = key;
            // A number written as a key ("0") reads as the number.
            if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos) k = std::stoll(key);
            put(EnumOf(k, names, where + "[" + key + "]"), value, where + "[" + key + "]");
        }
        return;
    }
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            const json& e = ObjectOf(j[i], at);
            // Must come before the lookups below: operator[] on a const json object has no defined
            // result for a key that is missing.
            if (!e.contains("Key") || !e.contains("Value")) Fail(at, "expected \"Key\" and \"Value\"");
            // A list may name the same key twice, and `put` is then called both times. The one in
            // ReadLevel assigns into a map, so the last entry wins.
            put(EnumOf(e["Key"], names, at + ".Key"), e["Value"], at + ".Value");
        }
        return;
    }
    Fail(where, "expected a map");
}

// The class is settled first because t.kind then selects the name table for "type". The same
// number thus means different things by class: 1 is the second candy type in a CandyTile and the
// second block in a SpecialBlockTile. Without a "type" the value stays 0, the first entry of its
// table.
LevelTile ReadTile(const json& j, const std::string& where) {
    LevelTile t;
    // A null entry is a plain cell without an element. It still takes its place in the list and so
    // counts towards the size of the board.
    if (j.is_null()) return t;
    ObjectOf(j, where);
    const std::string cls = ClassOf(j, where);
    if (cls.empty() || cls == "LevelTile") t.kind = LevelTile::Kind::Plain;
    else if (cls == "CandyTile") t.kind = LevelTile::Kind::Candy;
    else if (cls == "SpecialCandyTile") t.kind = LevelTile::Kind::SpecialCandy;
    else if (cls == "SpecialBlockTile") t.kind = LevelTile::Kind::SpecialBlock;
    else if (cls == "CollectableTile") t.kind = LevelTile::Kind::Collectable;
    else if (cls == "HoleTile") t.kind = LevelTile::Kind::Hole;
    else Fail(where, "\"" + cls + "\" is not a cell class");
    // Read for all the cell classes, holes included, since the element is kept apart from what the
    // cell holds.
    Member(j, "elementType", where, [&](const json& v, const std::string& w) {
        t.elementType = static_cast<ElementType>(EnumOf(v, kElementNames, w));
    });
    Member(j, "type", where, [&](const json& v, const std::string& w) {
        switch (t.kind) {
            case LevelTile::Kind::Candy: t.type = EnumOf(v, kCandyTypeNames, w); break;
            case LevelTile::Kind::SpecialCandy: t.type = SpecialCandyOf(v, w); break;
            case LevelTile::Kind::SpecialBlock: t.type = EnumOf(v, kSpecialBlockNames, w); break;
            case LevelTile::Kind::Collectable: t.type = EnumOf(v, kCollectableNames, w); break;
            default: break;  // the base classes have no type
        }
    });
    return t;
}

// Unlike cells and tutorial steps, a goal has no fallback class. The class decides which members
// are looked at; a "score" in a collect goal, for example, is passed over unread.
Goal ReadGoal(const json& j, const std::string& where) {
    ObjectOf(j, where);
    Goal g;
    const std::string cls = ClassOf(j, where);
    // Shared by the four collect goals. If "amount" is left out it stays 0, and IsComplete then
    // holds from the start, as 0 collected already reaches 0.
    auto amount = [&] {
        Member(j, "amount", where, [&](const json& v, const std::string& w) { g.amount = IntOf(v, w); });
    };
    if (cls == "ReachScoreGoal") {
        g.kind = Goal::Kind::ReachScore;
        Member(j, "score", where, [&](const json& v, const std::string& w) { g.score = IntOf(v, w); });
    } else if (cls == "CollectCandyGoal") {
        g.kind = Goal::Kind::CollectCandy;
        Member(j, "candyType", where, [&](const json& v, const std::string& w) { g.type = EnumOf(v, kCandyColorNames, w); });
        amount();
    } else if (cls == "CollectElementGoal") {
        g.kind = Goal::Kind::CollectElement;
        Member(j, "elementType", where, [&](const json& v, const std::string& w) { g.type = EnumOf(v, kElementNames, w); });
        amount();
    } else if (cls == "CollectSpecialBlockGoal") {
        g.kind = Goal::Kind::CollectSpecialBlock;
        Member(j, "specialBlockType", where,
               [&](const json& v, const std::string& w) { g.type = EnumOf(v, kSpecialBlockNames, w); });
        amount();
    } else if (cls == "CollectCollectableGoal") {
        g.kind = Goal::Kind::CollectCollectable;
        Member(j, "collectableType", where,
               [&](const json& v, const std::string& w) { g.type = EnumOf(v, kCollectableNames, w); });
        amount();
    } else if (cls == "DestroyAllChocolateGoal") {
        g.kind = Goal::Kind::DestroyAllChocolate;
        // Optional, and false by default. This is the flag that IsComplete returns for this kind
        // of goal.
        Member(j, "completed", where, [&](const json& v, const std::string& w) { g.completed = BoolOf(v, w); });
    } else {
        // The base class alone is no goal a level could be won by.
        Fail(where, cls.empty() ? "a goal needs its \"$type\"" : "\"" + cls + "\" is not a goal class");
    }
    return g;
}

// A coordinate left out is 0. A tutorial file carries no board size to compare with, so the
// numbers are taken as they are, negative ones included.
TileCoordinate ReadCoordinate(const json& j, const std::string& where) {
    ObjectOf(j, where);
    TileCoordinate c;
    Member(j, "x", where, [&](const json& v, const std::string& w) { c.x = IntOf(v, w); });
    Member(j, "y", where, [&](const json& v, const std::string& w) { c.y = IntOf(v, w); });
    return c;
}

// As in ReadTile, the kind comes first because it decides which of the later members are read. The
// hint and the character's place belong to all kinds.
TutorialStep ReadStep(const json& j, const std::string& where) {
    ObjectOf(j, where);
    TutorialStep s;
    const std::string cls = ClassOf(j, where);
    if (cls.empty() || cls == "TutorialStep") s.kind = TutorialStep::Kind::Base;
    else if (cls == "TutorialFieldStep") s.kind = TutorialStep::Kind::Field;
    else if (cls == "TutorialBoosterStep") s.kind = TutorialStep::Kind::Booster;
    else if (cls == "TutorialGoalsStep") s.kind = TutorialStep::Kind::Goals;
    else Fail(where, "\"" + cls + "\" is not a tutorial step class");
    Member(j, "hint", where, [&](const json& v, const std::string& w) { s.hint = StringOf(v, w); });
    Member(j, "characterPlace", where, [&](const json& v, const std::string& w) {
        s.characterPlace = static_cast<CharacterPlace>(EnumOf(v, kCharacterPlaceNames, w));
    });
    // In other kinds of step these members are skipped without a look, so even a malformed
    // "highlights" there does not fail the load.
    if (s.kind == TutorialStep::Kind::Field) {
        Member(j, "highlights", where, [&](const json& v, const std::string& w) {
            ArrayOf(v, w);
            for (size_t i = 0; i < v.size(); ++i) s.highlights.push_back(ReadCoordinate(v[i], w + "[" + std::to_string(i) + "]"));
        });
        Member(j, "gestureCoordinate", where,
               [&](const json& v, const std::string& w) { s.gestureCoordinate = ReadCoordinate(v, w); });
        Member(j, "gestureType", where, [&](const json& v, const std::string& w) {
            s.gestureType = static_cast<GestureType>(EnumOf(v, kGestureNames, w));
        });
    }
    if (s.kind == TutorialStep::Kind::Booster)
        Member(j, "booster", where,
               [&](const json& v, const std::string& w) { s.booster = static_cast<BoosterType>(EnumOf(v, kBoosterNames, w)); });
    return s;
}

json Parse(const std::string& text) {
    // The false turns off the library's own exceptions: bad syntax gives a discarded value
    // instead, which the next line turns into a short message.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) throw LoadError("not valid JSON");
    if (!j.is_object()) throw LoadError("the document must be an object");
    return j;
}

// The one place where exceptions stop; callers of the public readers see only the optional and
// `error`. `error` is written on failure alone, so after a success it still holds whatever the
// caller had in it, and the optional is the thing to test. The parsed document is a temporary that
// dies when `read` has returned, so a record must own its texts and lists and keep no reference
// into the JSON.
template <class T, class F>
std::optional<T> Guarded(const std::string& text, std::string& error, F&& read) {
    try {
        return read(Parse(text));
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace

// A score goal compares with the running score and the collect goals with their counters, both
// read afresh from the state. The chocolate goal ignores the state and relies on `completed`, so
// whoever tracks the chocolate must set that flag on the goal itself.
bool Goal::IsComplete(const GameState& state) const {
    switch (kind) {
        case Kind::ReachScore: return state.score >= score;
        case Kind::DestroyAllChocolate: return completed;
        default: return Collected(state) >= amount;
    }
}

int Goal::Collected(const GameState& state) const {
    // A negative type becomes a huge unsigned number here, so the single upper-bound test in the
    // cases below covers both ends and yields 0 instead of reading outside the array.
    const auto i = static_cast<size_t>(type);
    switch (kind) {
        case Kind::CollectCandy: return i < state.collectedCandies.size() ? state.collectedCandies[i] : 0;
        case Kind::CollectElement: return i < state.collectedElements.size() ? state.collectedElements[i] : 0;
        case Kind::CollectSpecialBlock: return i < state.collectedSpecialBlocks.size() ? state.collectedSpecialBlocks[i] : 0;
        case Kind::CollectCollectable: return i < state.collectedCollectables.size() ? state.collectedCollectables[i] : 0;
        // Score and chocolate goals have no counter; IsComplete answers for them before it would
        // get here.
        default: return 0;
    }
}

int Level::StarsOf(int score) const {
    // Tested first because a level may leave its thresholds at 0, and a score of 0 would then
    // reach score3 and earn three stars.
    if (score == 0) return 0;
    // Goes from the highest threshold down, so the first one reached decides. With thresholds of
    // 100, 200 and 300, a score of 250 misses 300, reaches 200 and gives 2; a score of exactly 300
    // gives 3.
    if (score >= score3) return 3;
    if (score >= score2) return 2;
    if (score >= score1) return 1;
    return 0;
}

// Most members are optional and keep their defaults. The size, a matching list of cells and at
// least one colour are required, and are checked right after their members are read.
std::optional<Level> ReadLevel(const std::string& text, std::string& error) {
    return Guarded<Level>(text, error, [](const json& j) {
        Level l;
        const std::string w = "level";
        Member(j, "id", w, [&](const json& v, const std::string& at) { l.id = IntOf(v, at); });
        Member(j, "width", w, [&](const json& v, const std::string& at) { l.width = IntOf(v, at); });
        Member(j, "height", w, [&](const json& v, const std::string& at) { l.height = IntOf(v, at); });
        // Also catches a missing width or height, which would still be 0. The upper bound keeps
        // the product below at 1024 cells at most.
        if (l.width < 1 || l.height < 1 || l.width > 32 || l.height > 32)
            Fail(w, "the board must be 1 to 32 cells each way");
        Member(j, "tiles", w, [&](const json& v, const std::string& at) {
            ArrayOf(v, at);
            for (size_t i = 0; i < v.size(); ++i) l.tiles.push_back(ReadTile(v[i], at + "[" + std::to_string(i) + "]"));
        });
        // Has to follow the size check. As the product is at least 1, a level with no "tiles" at
        // all fails here too: a 9 x 9 board needs exactly 81 entries, with holes and null cells
        // counted.
        if (static_cast<int>(l.tiles.size()) != l.width * l.height)
            Fail(w + ".tiles", std::to_string(l.tiles.size()) + " cells for a board of " + std::to_string(l.width) +
                                   " x " + std::to_string(l.height));
        Member(j, "limitType", w,
               [&](const json& v, const std::string& at) { l.limitType = static_cast<LimitType>(EnumOf(v, kLimitTypeNames, at)); });
        Member(j, "difficulty", w, [&](const json& v, const std::string& at) {
            l.difficulty = static_cast<Difficulty>(EnumOf(v, kDifficultyNames, at));
        });
        Member(j, "limit", w, [&](const json& v, const std::string& at) { l.limit = IntOf(v, at); });
        Member(j, "goals", w, [&](const json& v, const std::string& at) {
            ArrayOf(v, at);
            for (size_t i = 0; i < v.size(); ++i) l.goals.push_back(ReadGoal(v[i], at + "[" + std::to_string(i) + "]"));
        });
        Member(j, "availableColors", w, [&](const json& v, const std::string& at) {
            ArrayOf(v, at);
            for (size_t i = 0; i < v.size(); ++i)
                l.availableColors.push_back(
                    static_cast<CandyColor>(EnumOf(v[i], kCandyColorNames, at + "[" + std::to_string(i) + "]")));
        });
        // Stands outside the member's reader so that a missing list fails just like an empty one.
        if (l.availableColors.empty()) Fail(w + ".availableColors", "a level needs at least one colour");
        Member(j, "score1", w, [&](const json& v, const std::string& at) { l.score1 = IntOf(v, at); });
        Member(j, "score2", w, [&](const json& v, const std::string& at) { l.score2 = IntOf(v, at); });
        Member(j, "score3", w, [&](const json& v, const std::string& at) { l.score3 = IntOf(v, at); });
        Member(j, "awardSpecialCandies", w,
               [&](const json& v, const std::string& at) { l.awardSpecialCandies = BoolOf(v, at); });
        Member(j, "awardedSpecialCandyType", w, [&](const json& v, const std::string& at) {
            l.awardedSpecialCandyType = static_cast<AwardedSpecialCandyType>(EnumOf(v, kAwardedNames, at));
        });
        Member(j, "collectableChance", w, [&](const json& v, const std::string& at) {
            l.collectableChance = IntOf(v, at);
            // Checked inside the reader, where the full path is at hand; a chance that is left out
            // stays 0 and needs no check.
            if (l.collectableChance < 0 || l.collectableChance > 100) Fail(at, "a chance is 0 to 100");
        });
        // A booster the file does not mention gets no entry in the map, which is not the same as
        // an entry set to false.
        Member(j, "availableBoosters", w, [&](const json& v, const std::string& at) {
            MapOf(v, kBoosterNames, at, [&](int key, const json& value, const std::string& a) {
                l.availableBoosters[static_cast<BoosterType>(key)] = BoolOf(value, a);
            });
        });
        return l;
    });
}

// "steps" may be absent: an empty object reads as a tutorial without steps, and that counts as a
// success.
std::optional<Tutorial> ReadTutorial(const std::string& text, std::string& error) {
    return Guarded<Tutorial>(text, error, [](const json& j) {
        Tutorial t;
        Member(j, "steps", "tutorial", [&](const json& v, const std::string& at) {
            ArrayOf(v, at);
            for (size_t i = 0; i < v.size(); ++i) t.steps.push_back(ReadStep(v[i], at + "[" + std::to_string(i) + "]"));
        });
        return t;
    });
}

// No member is required, so an empty object gives the default configuration.
std::optional<GameConfiguration> ReadGameConfiguration(const std::string& text, std::string& error) {
    return Guarded<GameConfiguration>(text, error, [](const json& j) {
        GameConfiguration c;
        const std::string w = "game_configuration";
        Member(j, "defaultTileScore", w, [&](const json& v, const std::string& at) { c.defaultTileScore = IntOf(v, at); });
        Member(j, "scoreOverrides", w, [&](const json& v, const std::string& at) {
            ArrayOf(v, at);
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string e = at + "[" + std::to_string(i) + "]";
                const json& o = ObjectOf(v[i], e);
                ScoreOverride s;
                const std::string cls = ClassOf(o, e);
                if (cls.empty() || cls == "ScoreOverride") s.kind = ScoreOverride::Kind::Base;
                else if (cls == "TileScore") s.kind = ScoreOverride::Kind::Tile;
                else if (cls == "ElementScore") s.kind = ScoreOverride::Kind::Element;
                else Fail(e, "\"" + cls + "\" is not a score class");
                Member(o, "score", e, [&](const json& x, const std::string& a) { s.score = IntOf(x, a); });
                // The class read above chooses the table, because tile scores and elements number
                // their types separately. An override of the base class has its "type" ignored and
                // is kept in the list, but the score lookups never match it.
                Member(o, "type", e, [&](const json& x, const std::string& a) {
                    if (s.kind == ScoreOverride::Kind::Tile) s.type = EnumOf(x, kTileScoreNames, a);
                    if (s.kind == ScoreOverride::Kind::Element) s.type = EnumOf(x, kElementNames, a);
                });
                c.scoreOverrides.push_back(s);
            }
        });
        Member(j, "defaultZoomLevel", w, [&](const json& v, const std::string& at) { c.defaultZoomLevel = FloatOf(v, at); });
        Member(j, "defaultCanvasScalingMatch", w,
               [&](const json& v, const std::string& at) { c.defaultCanvasScalingMatch = FloatOf(v, at); });
        // An override that leaves out its zoom or its scaling match gets the record's own
        // defaults, 1 and 0, and not the defaults of this configuration.
        Member(j, "resolutionOverrides", w, [&](const json& v, const std::string& at) {
            ArrayOf(v, at);
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string e = at + "[" + std::to_string(i) + "]";
                const json& o = ObjectOf(v[i], e);
                ResolutionOverride r;
                Member(o, "name", e, [&](const json& x, const std::string& a) { r.name = StringOf(x, a); });
                Member(o, "width", e, [&](const json& x, const std::string& a) { r.width = IntOf(x, a); });
                Member(o, "height", e, [&](const json& x, const std::string& a) { r.height = IntOf(x, a); });
                Member(o, "zoomLevel", e, [&](const json& x, const std::string& a) { r.zoomLevel = FloatOf(x, a); });
                Member(o, "canvasScalingMatch", e,
                       [&](const json& x, const std::string& a) { r.canvasScalingMatch = FloatOf(x, a); });
                c.resolutionOverrides.push_back(r);
            }
        });
        Member(j, "maxLives", w, [&](const json& v, const std::string& at) { c.maxLives = IntOf(v, at); });
        Member(j, "initialCoins", w, [&](const json& v, const std::string& at) { c.initialCoins = IntOf(v, at); });
        return c;
    });
}

// The first override that fits wins, so of two for the same type the later one has no effect. The
// kind must be compared as well as the number, since a tile override and an element override can
// both carry type 2.
int GameConfiguration::GetTileScore(TileScoreType kind) const {
    for (auto& o : scoreOverrides)
        if (o.kind == ScoreOverride::Kind::Tile && o.type == static_cast<int>(kind)) return o.score;
    return defaultTileScore;
}

// Elements have no default of their own; without an override they score the same as a tile.
int GameConfiguration::GetElementScore(ElementType type) const {
    for (auto& o : scoreOverrides)
        if (o.kind == ScoreOverride::Kind::Element && o.type == static_cast<int>(type)) return o.score;
    return defaultTileScore;
}

// Both sides must match to the pixel, and in that order: an override for 1080 x 1920 does not
// serve a 1920 x 1080 screen, which gets the default zoom. There is no search for the nearest
// size.
float GameConfiguration::GetZoomLevel(int w, int h) const {
    for (auto& r : resolutionOverrides)
        if (r.width == w && r.height == h) return r.zoomLevel;
    return defaultZoomLevel;
}

// Same rule as GetZoomLevel, so with the same size both values come from the same override, the
// first in the list that fits.
float GameConfiguration::GetCanvasScalingMatch(int w, int h) const {
    for (auto& r : resolutionOverrides)
        if (r.width == w && r.height == h) return r.canvasScalingMatch;
    return defaultCanvasScalingMatch;
}

}  // namespace Mosslight::Game::Common
