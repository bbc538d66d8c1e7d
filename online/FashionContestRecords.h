#pragma once
// The records the backend's contest calls return (and the contest start
// sends), member names exactly as the backend writes them.
#include <map>
#include <string>
#include <vector>

#include "backend/DateTime.h"
#include "backend/Json.h"

namespace Project::App {

// Kinds of the contest's extra data ("ContestData").
enum class FashionContestDataTypes { Date = 0 };
LUMORA_ENUM_NAMES(FashionContestDataTypes, Date)

enum class FashionContestRewardTypes { CurrencySoft = 0, Jewelries = 1, Dress = 2, Hairstyle = 3, Bonuses = 4 };
LUMORA_ENUM_NAMES(FashionContestRewardTypes, CurrencySoft, Jewelries, Dress, Hairstyle, Bonuses)

// A posted look: the body of the contest start and the reply of the appearance call.
struct FashionContestItem {
    int fayId = 0;
    std::string fashionData;  // the look's saved-state JSON
    int startHearts = 0;
    int imageId = 0;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("fayId", &FashionContestItem::fayId);
        v.Member("fashionData", &FashionContestItem::fashionData);
        v.Member("startHearts", &FashionContestItem::startHearts);
        v.Member("imageId", &FashionContestItem::imageId);
    }
};

// One contest entry, and the contest's own description: the contest state,
// each element of the top list, and the my-id reply.
struct FashionContestTopItem {
    int playerId = 0;
    int fayId = 0;
    int heartsCount = 0;
    int place = 0;
    bool isContest = false;
    bool anyContest = false;
    bool isExpired = false;
    std::string nickname;
    std::string ContestName;
    std::string ContestAppName;
    std::string ContestDesc;
    std::string ContestData;
    Utils::DateTime dateStart;
    Utils::DateTime dateRegisterEnd;
    Utils::DateTime dateEnd;
    // Filled from ContestData by GetData; never sent.
    std::map<FashionContestDataTypes, std::string> ContestDictData;

    // Reads ContestData, when there is any, into ContestDictData. Kinds this
    // game does not know are passed over like unknown members of a record;
    // text that is not a JSON object of texts throws Utils::JsonError.
    void GetData();

    template <class V>
    static void JsonMembers(V& v) {
        using T = FashionContestTopItem;
        v.Member("playerId", &T::playerId);
        v.Member("fayId", &T::fayId);
        v.Member("heartsCount", &T::heartsCount);
        v.Member("place", &T::place);
        v.Member("isContest", &T::isContest);
        v.Member("anyContest", &T::anyContest);
        v.Member("isExpired", &T::isExpired);
        v.Member("nickname", &T::nickname);
        v.Member("ContestName", &T::ContestName);
        v.Member("ContestAppName", &T::ContestAppName);
        v.Member("ContestDesc", &T::ContestDesc);
        v.Member("ContestData", &T::ContestData);
        v.Member("dateStart", &T::dateStart);
        v.Member("dateRegisterEnd", &T::dateRegisterEnd);
        v.Member("dateEnd", &T::dateEnd);
        v.Ignored("ContestDictData");
    }
};

// The reply to a like.
struct FashionContestLikeItem {
    bool likeAccepted = false;
    int heartsCount = 0;
    int64_t timestamp = 0;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("likeAccepted", &FashionContestLikeItem::likeAccepted);
        v.Member("heartsCount", &FashionContestLikeItem::heartsCount);
        v.Member("timestamp", &FashionContestLikeItem::timestamp);
    }
};

// One prize.
struct FashionContestRewardDataItem {
    FashionContestRewardTypes Type = FashionContestRewardTypes::CurrencySoft;
    std::string Data;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Type", &FashionContestRewardDataItem::Type);
        v.Member("Data", &FashionContestRewardDataItem::Data);
    }
};

// The prizes of an ended contest.
struct FashionContestRewardItem {
    int place = 0;
    std::string rewardData;  // JSON object: prize kind -> pieces joined by ","
    // Filled from rewardData by GetData; never sent.
    std::vector<FashionContestRewardDataItem> rewardListData;

    // Logs "rewardData = " + the text; unless the text is empty or holds
    // "val", appends one prize per ","-separated piece of every member, in
    // the text's member order. Unknown kinds are passed over; text that is
    // not a JSON object of texts throws Utils::JsonError.
    void GetData();

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("place", &FashionContestRewardItem::place);
        v.Member("rewardData", &FashionContestRewardItem::rewardData);
        v.Ignored("rewardListData");
    }
};

struct FashionContestStatsItem {
    int place = 0;
    int heartsCount = 0;
    int imageId = -1;  // 0 and -1: no picture

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("place", &FashionContestStatsItem::place);
        v.Member("heartsCount", &FashionContestStatsItem::heartsCount);
        v.Member("imageId", &FashionContestStatsItem::imageId);
    }
};

}  // namespace Project::App
