#include "backend/UnixTime.h"

namespace Project::Utils {

DateTime UnixTime::ToDateTime(int64_t timestamp) {
    // Beyond +-4e11 s (12700 years) the calendar ends anyway; clamping first keeps the multiplication in range.
    constexpr int64_t limit = 400'000'000'000;
    if (timestamp > limit) timestamp = limit;
    if (timestamp < -limit) timestamp = -limit;
    return DateTime(DateTime::UnixEpochTicks + timestamp * DateTime::TicksPerSecond, DateTimeKind::Utc);
}

int64_t UnixTime::ToUnixTime(const DateTime& date) {
    // Integer division truncates toward zero, which is the rule here.
    return (date.ToUniversalTime().Ticks() - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
}

}  // namespace Project::Utils
