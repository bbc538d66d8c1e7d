/*
 * Logs each custom event and appends its name to one function-local list; Sent returns that list
 * by reference, so Reset also empties what earlier callers hold.
 */
#include "engine/services/Analytics.h"

#include "engine/Log.h"

namespace Engine {

namespace {
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}
}  // namespace

void Analytics::CustomEvent(const std::string& name) {
    Log::Info("Analytics event " + name);
    Events().push_back(name);
}

const std::vector<std::string>& Analytics::Sent() { return Events(); }

void Analytics::Reset() { Events().clear(); }

}  // namespace Engine
