#pragma once
// Lock data of lockable items (clothes sets, look slots, hair styles, colours,
// jewellery, makeup textures, nail shapes) and the status that decides how a
// locked item unlocks.
#include <functional>
#include <set>
#include <string>

#include "backend/Json.h"
#include "engine/Resources.h"
#include "online/ContestType.h"

namespace Project::App {

enum class UnlockStatus { None = 0, Unlocked = 1, NeedWatchAds = 2, NeedBuy = 3, Contest = 6, WaitContest = 7, Hidden = 8 };
LUMORA_ENUM_NAMES(UnlockStatus, None, Unlocked, NeedWatchAds, NeedBuy, Contest, WaitContest, Hidden)

class IBlockableData {
public:
    virtual ~IBlockableData() = default;
    // The salon offers the item behind an advert.
    virtual bool IsAds() const = 0;
    // Price in soft coins; 0 or less is free.
    virtual int Currency() const = 0;
    // Likes the item adds to a look in the fashion contest.
    virtual int Likes() const = 0;
    // The key under which the item is recorded as unlocked.
    virtual std::string ItemId() const = 0;
    // The contest the item belongs to; None for an ordinary item.
    virtual App::ContestType ContestType() const = 0;
};

// Lock data as a plain record. The short JSON names keep downloaded presets small.
class BlockableData : public IBlockableData {
public:
    bool IsAds() const override { return isAds; }
    int Currency() const override { return currency; }
    int Likes() const override { return likes; }
    std::string ItemId() const override { return GetItemIDIternal(); }
    App::ContestType ContestType() const override { return contestType; }

    bool isAds = false;
    int currency = 0;
    int likes = 0;
    App::ContestType contestType = App::ContestType::None;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("ia", &BlockableData::isAds);
        v.Member("c", &BlockableData::currency);
        v.Member("l", &BlockableData::likes);
        v.Member("ct", &BlockableData::contestType);
        // The read-only values go out with a record too (looks carry their jewels
        // and textures this way); readers skip them.
        v.Getter("IsAds", &IBlockableData::IsAds);
        v.Getter("Currency", &IBlockableData::Currency);
        v.Getter("Likes", &IBlockableData::Likes);
        v.Getter("ItemId", &IBlockableData::ItemId);
        v.Getter("ContestType", &IBlockableData::ContestType);
    }

protected:
    virtual std::string GetItemIDIternal() const { return ""; }
};

// Lock data of an item that carries its own id and may be left out of the
// salon's lists (IsDemo false).
class BlockableDataWithDemo : public BlockableData {
public:
    bool IsDemo = true;

    void SetItemId(std::string value) { itemId = std::move(value); }

    template <class V>
    static void JsonMembers(V& v) {
        BlockableData::JsonMembers(v);
        v.Member("IsDemo", &BlockableDataWithDemo::IsDemo);
        v.Member("itemId", &BlockableDataWithDemo::itemId);
    }

protected:
    std::string GetItemIDIternal() const override { return itemId; }
    std::string itemId;
};

// A preset asset with lock data; the subclass supplies the item id.
class BlockablePreset : public Engine::Asset, public IBlockableData {
public:
    bool IsAds() const override { return isAds; }
    int Currency() const override { return currency; }
    int Likes() const override { return likes; }
    std::string ItemId() const override { return GetItemIDIternal(); }
    App::ContestType ContestType() const override { return contestType; }

    bool isAds = false;
    int currency = 0;
    int likes = 0;
    App::ContestType contestType = App::ContestType::None;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("ia", &BlockablePreset::isAds);
        v.Member("c", &BlockablePreset::currency);
        v.Member("l", &BlockablePreset::likes);
        v.Member("ct", &BlockablePreset::contestType);
    }

protected:
    virtual std::string GetItemIDIternal() const = 0;
};

class BlockableDataExt {
public:
    // How the item unlocks for the player now; changes nothing.
    static UnlockStatus GetUnlockStatus(const IBlockableData& data);

    // The running salon's items unlocked by an advert, or null when no salon
    // scene is running. The salon sets this while it runs.
    static inline std::function<const std::set<std::string>*()> RunningSalonUnlockedItemsForAds;
};

}  // namespace Project::App
