#pragma once
// Whether the device is online, answered at once: from the platform's report
// of a reachable network and from a background probe that fetches one of a
// few public pages (settings) every couple of seconds.
#include <functional>
#include <string>
#include <vector>

#include "core/Singletons.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/web/WebRequest.h"

namespace Project::Utils {

class CheckInternetService : public Core::DontDestroyMonoSingleton<CheckInternetService> {
public:
    // Seconds between probe starts.
    float _checkInterval = 2.0f;
    // Seconds a probe may take before it counts as failed.
    float timeout = 5.0f;
    // The probe targets (settings, read on creation).
    std::vector<std::string> networksUrl;
    int urlIndex = 0;
    bool _forceCheck = false;
    bool _pingInWork = false;
    bool _isInternetAvailable = false;

    // Raised after every successful probe, and after every failed one.
    Engine::Event<> onInternetConnectionAppear;
    Engine::Event<> onInternetConnectionLost;

    // Calls OnSuccess or OnFail before returning; either may be empty.
    void CheckInternet(std::function<void()> OnSuccess, std::function<void()> OnFail, bool isForceCheck = false);

protected:
    void OnCreate() override;
    void Start() override;

private:
    static Engine::Routine ProbeLoop(Engine::Ref<CheckInternetService> self);
    static Engine::Routine Probe(Engine::Ref<CheckInternetService> self);

    double lastProbeStart_ = 0;
};

}  // namespace Project::Utils
