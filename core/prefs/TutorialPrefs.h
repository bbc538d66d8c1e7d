/*
 * Keeps tutorial progress as independent flags in one stored document, with the look-and-find
 * flags as a nested object inside it. Nothing here enforces an order between tutorials: the owners
 * set flags directly, and a change lasts beyond the run only once Save() is called on the outer
 * object. The combined results are computed from the flags on each call, so they cannot drift from
 * them.
 */
#pragma once
// Which tutorials the player has finished ("Tutorial"). The Parts that own
// each tutorial set these flags and call Save().
#include "core/prefs/BasePrefs.h"

namespace Project::App {

// Nested in TutorialPrefs' document.
class LookAndFindTutorialPrefs {
public:
    // Separate from the flags of the same name in TutorialPrefs; setting one does not set the
    // other.
    bool IsRotationControl = false;
    bool IsMoveControl = false;
    bool IsClickToHint = false;
    bool IsComplete() const { return IsRotationControl && IsMoveControl && IsClickToHint; }

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("IsRotationControl", &LookAndFindTutorialPrefs::IsRotationControl);
        v.Member("IsMoveControl", &LookAndFindTutorialPrefs::IsMoveControl);
        v.Member("IsClickToHint", &LookAndFindTutorialPrefs::IsClickToHint);
        // Goes through Getter because there is no field behind it: the value follows from the
        // three flags above.
        v.Getter("IsComplete", &LookAndFindTutorialPrefs::IsComplete);
    }
};

// A new persistent flag needs both a field and a Member line in JsonMembers; with the field alone
// it would start at its default on every launch.
class TutorialPrefs : public Prefs<TutorialPrefs> {
public:
    PREFS_DESTRUCTOR(TutorialPrefs);
    bool IsTutorEnded = false;
    bool IsColor1Select = false;
    bool IsColor2Select = false;
    bool IsSwipeEnded = false;
    bool IsChangeBackEnded = false;
    bool IsMenuEnded = false;
    bool IsMenuSwipeEnded = false;
    bool IsRotationControl = false;
    bool IsMoveControl = false;
    bool IsMoveToZone = false;
    bool IsDobbleEnded = false;
    // A number among the flags, and saved with them, so 7 is just the value it has before a stored
    // one is read.
    int UnlockYselleHouseAfterColorRestorationLevel = 7;
    bool IsUnlockYselleHouse = false;
    bool IsPlayedLookAndFindInYselleHouse = false;
    // Held by value and without a key of its own, so it is loaded and saved together with this
    // document.
    LookAndFindTutorialPrefs LookAndFind;
    bool IsWardrobeComplete = false;
    bool IsTutorEndedNow = false;  // this run only
    bool IsPuzzleEnded = false;
    // One flag for each match-3 tutorial. A further one has to be added here, in IsMatch3Ended and
    // in JsonMembers.
    bool IsMatch3_1Ended = false, IsMatch3_2Ended = false, IsMatch3_3Ended = false;
    bool IsMatch3_4Ended = false, IsMatch3_5Ended = false, IsMatch3_6Ended = false;
    bool IsMatch3_7Ended = false, IsMatch3_8Ended = false, IsMatch3_9Ended = false;

    // Looks at this class's own two flags; LookAndFind has its own pair and needs a third for
    // IsComplete.
    bool IsControlEnded() const { return IsRotationControl && IsMoveControl; }
    // True only when all nine are set, in whatever order that happened: with 1 to 8 finished and 9
    // open it is still false.
    bool IsMatch3Ended() const {
        return IsMatch3_1Ended && IsMatch3_2Ended && IsMatch3_3Ended && IsMatch3_4Ended && IsMatch3_5Ended &&
               IsMatch3_6Ended && IsMatch3_7Ended && IsMatch3_8Ended && IsMatch3_9Ended;
    }

    std::string PREFS_KEY() const override { return "Tutorial"; }

    template <class V>
    static void JsonMembers(V& v) {
        using T = TutorialPrefs;
        BasePrefs::JsonMembers(v);
        // The quoted names are the keys in the player's saved data. Renaming one would leave the
        // progress stored under the old key unread.
        v.Member("IsTutorEnded", &T::IsTutorEnded);
        v.Member("IsColor1Select", &T::IsColor1Select);
        v.Member("IsColor2Select", &T::IsColor2Select);
        v.Member("IsSwipeEnded", &T::IsSwipeEnded);
        v.Member("IsChangeBackEnded", &T::IsChangeBackEnded);
        v.Member("IsMenuEnded", &T::IsMenuEnded);
        v.Member("IsMenuSwipeEnded", &T::IsMenuSwipeEnded);
        v.Member("IsRotationControl", &T::IsRotationControl);
        v.Member("IsMoveControl", &T::IsMoveControl);
        v.Member("IsMoveToZone", &T::IsMoveToZone);
        v.Member("IsDobbleEnded", &T::IsDobbleEnded);
        v.Member("UnlockYselleHouseAfterColorRestorationLevel", &T::UnlockYselleHouseAfterColorRestorationLevel);
        v.Member("IsUnlockYselleHouse", &T::IsUnlockYselleHouse);
        v.Member("IsPlayedLookAndFindInYselleHouse", &T::IsPlayedLookAndFindInYselleHouse);
        v.Member("LookAndFind", &T::LookAndFind);
        v.Member("IsWardrobeComplete", &T::IsWardrobeComplete);
        // Named here but kept out of the document, so it is false again at the next launch, unlike
        // IsTutorEnded.
        v.Ignored("IsTutorEndedNow");
        v.Member("IsPuzzleEnded", &T::IsPuzzleEnded);
        v.Member("IsMatch3_1Ended", &T::IsMatch3_1Ended);
        v.Member("IsMatch3_2Ended", &T::IsMatch3_2Ended);
        v.Member("IsMatch3_3Ended", &T::IsMatch3_3Ended);
        v.Member("IsMatch3_4Ended", &T::IsMatch3_4Ended);
        v.Member("IsMatch3_5Ended", &T::IsMatch3_5Ended);
        v.Member("IsMatch3_6Ended", &T::IsMatch3_6Ended);
        v.Member("IsMatch3_7Ended", &T::IsMatch3_7Ended);
        v.Member("IsMatch3_8Ended", &T::IsMatch3_8Ended);
        v.Member("IsMatch3_9Ended", &T::IsMatch3_9Ended);
        v.Getter("IsControlEnded", &T::IsControlEnded);
        v.Getter("IsMatch3Ended", &T::IsMatch3Ended);
    }
};

}  // namespace Project::App
