#pragma once
// The contests, as tags of reward and lockable items. There is no member for
// the numbers of Contest10 and Contest20: the values run on without gaps.
#include <optional>
#include <string>

#include "backend/Json.h"

namespace Project::App {

enum class ContestType {
    None = 0,
    Contest1 = 1,
    Contest2 = 2,
    Contest3 = 3,
    Contest4 = 4,
    Contest5 = 5,
    Contest6 = 6,
    Contest7 = 7,
    Contest8 = 8,
    Contest9 = 9,
    Contest11 = 10,
    Contest12 = 11,
    Contest13 = 12,
    Contest14 = 13,
    Contest15 = 14,
    Contest16 = 15,
    Contest17 = 16,
    Contest18 = 17,
    Contest19 = 18,
    Contest21 = 19,
    Contest22 = 20,
    Contest23 = 21,
    Contest24 = 22,
    Contest25 = 23,
    Contest26 = 24,
    Contest27 = 25,
    Contest28 = 26,
    Contest29 = 27,
    Contest30 = 28,
    Contest31 = 29,
    Contest32 = 30,
    Contest33 = 31,
    Contest34 = 32,
    Contest35 = 33,
    Contest36 = 34,
    Contest37 = 35,
    Contest38 = 36,
    Contest39 = 37,
    Contest40 = 38,
    Contest41 = 39,
    Contest42 = 40,
    Contest43 = 41,
    Contest44 = 42,
    Contest45 = 43,
    Contest46 = 44,
    Contest47 = 45,
    Contest48 = 46,
    Contest49 = 47,
    Contest50 = 48,
    Contest51 = 49,
    Contest52 = 50,
    Contest53 = 51,
    Contest54 = 52,
    Contest55 = 53,
    Contest56 = 54,
    Contest57 = 55,
    Contest58 = 56,
    Contest59 = 57,
    Contest60 = 58,
};
LUMORA_ENUM_NAMES(ContestType, None, Contest1, Contest2, Contest3, Contest4, Contest5, Contest6, Contest7,
                  Contest8, Contest9, Contest11, Contest12, Contest13, Contest14, Contest15,
                  Contest16, Contest17, Contest18, Contest19, Contest21, Contest22, Contest23,
                  Contest24, Contest25, Contest26, Contest27, Contest28, Contest29, Contest30,
                  Contest31, Contest32, Contest33, Contest34, Contest35, Contest36, Contest37,
                  Contest38, Contest39, Contest40, Contest41, Contest42, Contest43, Contest44,
                  Contest45, Contest46, Contest47, Contest48, Contest49, Contest50, Contest51,
                  Contest52, Contest53, Contest54, Contest55, Contest56, Contest57, Contest58,
                  Contest59, Contest60)

// The member named "Contest" followed by the contest's number as the backend
// writes it ("12" -> Contest12); none for a number without a member (10, 20,
// above 60), for zero, negatives and anything that is not a plain number.
// Every reading of a contest number (the saved current contest, its prizes,
// its reward table) goes through here, so all of them agree.
std::optional<ContestType> ContestTypeOfNumber(const std::string& number);

}  // namespace Project::App
