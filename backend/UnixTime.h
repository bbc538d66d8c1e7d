#pragma once
// Conversions between dates and Unix seconds, for the saved state and the
// backend's request headers.
#include <cstdint>

#include "backend/DateTime.h"

namespace Project::Utils {

class UnixTime {
public:
    // 1970-01-01 00:00:00 UTC plus timestamp seconds, as a UTC date-time
    // (clamped to the calendar's range).
    static DateTime ToDateTime(int64_t timestamp);
    // Seconds since 1970-01-01 00:00:00 UTC; a local (or unspecified) date is
    // converted from the device's time zone first. The fraction is dropped
    // toward zero, so 0.9 s before the epoch is 0.
    static int64_t ToUnixTime(const DateTime& date);
};

}  // namespace Project::Utils
