/*
 * Finds a contest by its member name, not its value, because the two drift apart: "21" gives
 * Contest21, whose value is 19.
 */
#include "online/ContestType.h"

namespace Project::App {

std::optional<ContestType> ContestTypeOfNumber(const std::string& number) {
    if (number.empty() || number.size() > 4) return std::nullopt;
    for (char c : number)
        if (c < '0' || c > '9') return std::nullopt;
    ContestType type{};
    if (!Utils::TryParseEnum("Contest" + number, type) || type == ContestType::None) return std::nullopt;
    return type;
}

}  // namespace Project::App
