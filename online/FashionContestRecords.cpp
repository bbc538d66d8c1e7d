#include "online/FashionContestRecords.h"

#include "engine/Log.h"

namespace Project::App {
namespace {

// The members of a JSON object of texts, in their text order, with the ones
// whose name (or number) is a member of E; the others are left out.
template <class E>
std::vector<std::pair<E, std::string>> KnownMembers(const std::string& text) {
    Utils::JsonValue doc = Utils::JSON::Parse(text);
    if (!doc.is_object()) throw Utils::JsonError("expected a JSON object");
    std::vector<std::pair<E, std::string>> out;
    for (auto& [key, value] : doc.items()) {
        E kind{};
        // A number or bool where text is expected is read as its text.
        std::string piece = Utils::JSON::FromValue<std::string>(value);
        if (Utils::TryParseEnum(key, kind) && Utils::EnumNamesOf<E>().Name(kind))
            out.emplace_back(kind, std::move(piece));
    }
    return out;
}

}  // namespace

void FashionContestTopItem::GetData() {
    if (ContestData.empty()) return;
    std::map<FashionContestDataTypes, std::string> data;
    for (auto& [kind, text] : KnownMembers<FashionContestDataTypes>(ContestData)) data[kind] = std::move(text);
    ContestDictData = std::move(data);
}

void FashionContestRewardItem::GetData() {
    Engine::Log::Info("rewardData = " + rewardData);
    if (rewardData.empty() || rewardData.find("val") != std::string::npos) return;
    for (auto& [kind, text] : KnownMembers<FashionContestRewardTypes>(rewardData)) {
        // Every "," splits; empty pieces count and nothing is trimmed.
        size_t start = 0;
        for (;;) {
            size_t comma = text.find(',', start);
            rewardListData.push_back({kind, text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)});
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
}

}  // namespace Project::App
