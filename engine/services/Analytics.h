#pragma once
// The analytics service's custom events. On this machine an event is written
// to the log and kept for the run, which is all a test needs to see it sent.
#include <string>
#include <vector>

namespace Engine {

class Analytics {
public:
    static void CustomEvent(const std::string& name);
    // The events sent in this run, oldest first.
    static const std::vector<std::string>& Sent();
    static void Reset();
};

}  // namespace Engine
