#pragma once
// A calendar date-time as the saved state and the backend records keep it:
// 100 ns ticks since 0001-01-01 00:00:00 plus whether the value is UTC,
// local or unspecified. The default value is the "zero date" that saved
// state uses for "no timer running".
//
// Saved dates are UTC; local time is only for showing. Arithmetic saturates
// at the ends of the range instead of wrapping, so a corrupt or extreme value
// never turns into undefined behaviour.
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Time.h"

namespace Project::Utils {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = TicksPerSecond * 86'400;
    // 9999-12-31 23:59:59.9999999
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    // Ticks of 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks outside 0..MaxTicks are clamped.
    constexpr DateTime(int64_t ticks, DateTimeKind kind)
        : ticks_(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), kind_(kind) {}
    // From calendar fields; false-free: out-of-range fields are clamped into range.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0, DateTimeKind kind = DateTimeKind::Utc);
    static DateTime FromTimePoint(std::chrono::system_clock::time_point utc);
    // The engine's UTC clock (tests can set it).
    static DateTime UtcNow() { return FromTimePoint(Engine::Time::UtcNow()); }
    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks, DateTimeKind::Unspecified); }

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    constexpr bool IsZero() const { return ticks_ == 0; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks_ / (TicksPerSecond * 3600)) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / (TicksPerSecond * 60)) % 60); }
    int Second() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks_ / 10'000) % 1000); }

    // A local or unspecified value is taken as the device's local time.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    std::chrono::system_clock::time_point ToTimePoint() const;

    DateTime AddTicks(int64_t ticks) const;
    DateTime AddSeconds(double seconds) const;

    // "2024-05-01T12:30:00Z", "2024-05-01T14:30:00.5+02:00" (local) or
    // "2024-05-01T12:30:00" (unspecified); fraction only when there is one.
    std::string ToIso8601() const;
    // Accepts what ToIso8601 writes, a date alone, "T" or a blank between date
    // and time, seconds and fraction optional, "Z" or an offset (+hh:mm,
    // +hhmm, +hh). A value with an offset becomes local time; nullopt for
    // anything else or an invalid date.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

    // Compares the instants as ticks, as the saved state always did (the kind is not looked at).
    constexpr auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }
    constexpr bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Project::Utils
