/*
 * Converts between ticks, calendar fields, the system clock and ISO 8601 text. Calendar work rests
 * on two inverse helpers, DaysFromCivil and CivilFromDays, which count whole days from 0001-01-01;
 * the time of day is plain arithmetic on the remainder. Zone changes ask the C library for the
 * offset at a given instant. Results pass through the constructor, which clamps them to the valid
 * range, and SaturatingAdd keeps the sums before it from overflowing.
 */
#include "backend/DateTime.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace Project::Utils {
namespace {

// Days since 0001-01-01 of a proleptic Gregorian date (after H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February are counted to the year before, so the year starts in March and a leap
    // day falls at its very end, where it shifts no other month.
    y -= m <= 2;
    // Rounds down for negative years too; plain integer division would round towards zero.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year. Five months from March make 153 days, and the formula spreads
    // them correctly: 1 May is month 2, (153 * 2 + 2) / 5 = 61, the 31 days of March plus the 30
    // of April.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // Day within the 400-year era of 146,097 days. For 1970-01-01 the shifted year is 1969, so era
    // is 4, yoe 369, doy 306 and doe 135,080; with 4 * 146,097 that makes 719,468, which the
    // return line turns into 719,162.
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719162 days lie between 0001-01-01 and 1970-01-01.
    return era * 146097 + doe - 719468 + 719162;
}

// The inverse of DaysFromCivil. Day 0 gives z = 306, era 0, yoe 0, doy 306 and mp 10, hence day 1,
// month 1 and, with the January correction, year 1.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365: one for each 4 years, put back for each
    // century, and one for the last day of the era, which would otherwise spill into a year 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table; both callers clamp or check it first.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Offset of the device's time zone at the given UTC instant, in seconds.
int64_t LocalOffsetAtUtc(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // If the zone lookup fails, the offset is 0 and local time equals UTC. Offsets east of
    // Greenwich are positive and include daylight saving.
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r;
    // A sum can overflow only when both numbers have the same sign, so the sign of b alone tells
    // which end was passed.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}

int64_t UnixSecondsOf(int64_t ticks) { return (ticks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond; }

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             DateTimeKind kind) {
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    // Clamped last, because the limit depends on the clamped year and month: 30 February 2023
    // becomes 28 February.
    day = std::clamp(day, 1, DaysInMonth(year, month));
    int64_t ticks = DaysFromCivil(year, month, day) * TicksPerDay;
    ticks += (static_cast<int64_t>(std::clamp(hour, 0, 23)) * 3600 + std::clamp(minute, 0, 59) * 60 +
              std::clamp(second, 0, 59)) *
             TicksPerSecond;
    ticks += static_cast<int64_t>(std::clamp(millisecond, 0, 999)) * 10'000;
    return DateTime(ticks, kind);
}

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point utc) {
    using namespace std::chrono;
    // system_clock ticks in ns on this platform; 100 ns is our unit.
    const int64_t hundredNs = duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(utc.time_since_epoch()).count();
    return DateTime(SaturatingAdd(UnixEpochTicks, hundredNs), DateTimeKind::Utc);
}

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
    using namespace std::chrono;
    const int64_t t = ToUniversalTime().Ticks() - UnixEpochTicks;
    // The ns clock spans about +-292 years around 1970; clamp the rest.
    constexpr int64_t limit = INT64_MAX / 100;
    // One tick is 100 ns, so a larger count would overflow when multiplied into nanoseconds.
    // MaxValue therefore comes out as a time in the year 2262.
    const int64_t clamped = std::clamp(t, -limit, limit);
    return system_clock::time_point(duration_cast<system_clock::duration>(duration<int64_t, std::ratio<1, 10'000'000>>(clamped)));
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(ticks_ / TicksPerDay, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks_ / TicksPerDay, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks_ / TicksPerDay, y, m, d);
    return d;
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset depends on the instant; look it up at the local value taken
    // as UTC, then once more at the corrected instant (daylight-saving edges).
    const int64_t localSeconds = UnixSecondsOf(ticks_);
    int64_t offset = LocalOffsetAtUtc(localSeconds);
    offset = LocalOffsetAtUtc(localSeconds - offset);
    // Local time is UTC plus the offset, so the offset is taken away: 14:30 at +02:00 becomes
    // 12:30.
    return DateTime(SaturatingAdd(ticks_, -offset * TicksPerSecond), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // One lookup is enough here, since the ticks are read as UTC and so already name the instant.
    // That includes an unspecified value.
    const int64_t offset = LocalOffsetAtUtc(UnixSecondsOf(ticks_));
    return DateTime(SaturatingAdd(ticks_, offset * TicksPerSecond), DateTimeKind::Local);
}

DateTime DateTime::AddTicks(int64_t ticks) const { return DateTime(SaturatingAdd(ticks_, ticks), kind_); }

DateTime DateTime::AddSeconds(double seconds) const {
    const double t = seconds * static_cast<double>(TicksPerSecond);
    // The tests come before the cast because converting NaN or a number too big for int64_t is
    // undefined. Adding MaxTicks or more reaches the upper end from any start, and taking that
    // much away reaches 0.
    if (!(t == t)) return *this;  // NaN
    if (t >= static_cast<double>(MaxTicks)) return DateTime(MaxTicks, kind_);
    if (t <= -static_cast<double>(MaxTicks)) return DateTime(0, kind_);
    return AddTicks(static_cast<int64_t>(t));
}

std::string DateTime::ToIso8601() const {
    int y, mo, d;
    CivilFromDays(ticks_ / TicksPerDay, y, mo, d);
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, Hour(), Minute(), Second());
    std::string out(buf, static_cast<size_t>(n));
    int64_t fraction = ticks_ % TicksPerSecond;
    if (fraction != 0) {
        char f[16];
        // Padded to seven digits, then stripped of trailing zeros: 5,000,000 ticks become ".5" and
        // 50 become ".000005". The stripping always stops, since the fraction is not zero.
        std::snprintf(f, sizeof f, ".%07lld", static_cast<long long>(fraction));
        std::string fs(f);
        while (fs.back() == '0') fs.pop_back();
        out += fs;
    }
    if (kind_ == DateTimeKind::Utc) {
        out += 'Z';
    } else if (kind_ == DateTimeKind::Local) {
        // The offset is the local clock minus the same instant in UTC, in seconds: 14:30 against
        // 12:30 gives 7200, written "+02:00".
        const int64_t offset = ticks_ / TicksPerSecond - ToUniversalTime().Ticks() / TicksPerSecond;
        const int64_t a = offset < 0 ? -offset : offset;
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", offset < 0 ? '-' : '+', static_cast<int>(a / 3600),
                      static_cast<int>((a / 60) % 60));
        out += buf;
    }
    return out;
}

// Reads from left to right with i as the cursor. digits and expect move it only when they succeed,
// so a failed expect can be followed by a try at something else.
std::optional<DateTime> DateTime::ParseIso8601(std::string_view s) {
    size_t i = 0;
    auto digits = [&](int count, int& value) {
        if (i + static_cast<size_t>(count) > s.size()) return false;
        value = 0;
        for (int k = 0; k < count; ++k) {
            char c = s[i + static_cast<size_t>(k)];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        i += static_cast<size_t>(count);
        return true;
    };
    auto expect = [&](char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!digits(4, y) || !expect('-') || !digits(2, mo) || !expect('-') || !digits(2, d)) return std::nullopt;
    // The month is tested before DaysInMonth is called with it; the order of these conditions
    // keeps the table lookup in range.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo)) return std::nullopt;
    int64_t fractionTicks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    int64_t offsetSeconds = 0;
    if (i < s.size()) {
        if (s[i] != 'T' && s[i] != ' ') return std::nullopt;
        ++i;
        if (!digits(2, h) || !expect(':') || !digits(2, mi)) return std::nullopt;
        if (expect(':')) {
            if (!digits(2, sec)) return std::nullopt;
            if (expect('.')) {
                // Value in ticks of the first digit after the point, a tenth of a second. ".25"
                // adds 2 * 1,000,000 and 5 * 100,000, which is 2,500,000 ticks.
                int64_t scale = TicksPerSecond / 10;
                size_t start = i;
                while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                    fractionTicks += (s[i] - '0') * scale;  // digits past the 7th add nothing
                    scale /= 10;
                    ++i;
                }
                // A point with no digit after it is refused.
                if (i == start) return std::nullopt;
            }
        }
        // Unlike FromParts this refuses rather than clamps, so a leap second written as 23:59:60
        // gives nullopt.
        if (h > 23 || mi > 59 || sec > 59) return std::nullopt;
        if (expect('Z')) {
            kind = DateTimeKind::Utc;
        } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            const bool negative = s[i] == '-';
            ++i;
            int oh = 0, om = 0;
            if (!digits(2, oh)) return std::nullopt;
            if (expect(':')) {
                if (!digits(2, om)) return std::nullopt;
            } else if (i < s.size()) {
                if (!digits(2, om)) return std::nullopt;
            }
            if (oh > 23 || om > 59) return std::nullopt;
            offsetSeconds = (oh * 3600 + om * 60) * (negative ? -1 : 1);
            kind = DateTimeKind::Local;
        }
    }
    // Anything left over makes the whole text invalid, such as a second blank or words after the
    // "Z".
    if (i != s.size()) return std::nullopt;
    int64_t ticks = DaysFromCivil(y, mo, d) * TicksPerDay +
                    (static_cast<int64_t>(h) * 3600 + mi * 60 + sec) * TicksPerSecond + fractionTicks;
    if (kind == DateTimeKind::Local) {
        const int64_t utcTicks = ticks - offsetSeconds * TicksPerSecond;
        // Checked here because the constructor would silently clamp: 0001-01-01T00:00+02:00 lies
        // two hours before the first tick.
        if (utcTicks < 0 || utcTicks > MaxTicks) return std::nullopt;
        // The written offset is used only to find the instant; the result shows that instant in
        // the device's own zone.
        return DateTime(utcTicks, DateTimeKind::Utc).ToLocalTime();
    }
    return DateTime(ticks, kind);
}

}  // namespace Project::Utils
