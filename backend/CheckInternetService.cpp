/*
 * Keeps a cached answer to whether the internet can be reached and refreshes it in the background.
 * ProbeLoop runs every frame and starts a Probe when the interval is over or a check is forced;
 * Probe fetches one address, stores the outcome and raises the matching event. CheckInternet never
 * waits for a probe: it answers from the cached flag and influences only the next one, through
 * timeout and _forceCheck.
 */
#include "backend/CheckInternetService.h"

#include <algorithm>

#include "backend/NetworkConfig.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/services/NetworkReachability.h"

namespace Project::Utils {

void CheckInternetService::OnCreate() { networksUrl = Core::NetworkConfig::Load().probeUrls; }

void CheckInternetService::Start() {
    // Any target but the last may be the first one asked.
    urlIndex = Engine::Random::Range(0, std::max(1, static_cast<int>(networksUrl.size()) - 1));
    StartCoroutine(ProbeLoop(this));
    // The loop counts its interval from its own start, so without this the first probe would come
    // only after a full interval.
    _forceCheck = true;
}

void CheckInternetService::CheckInternet(std::function<void()> OnSuccess, std::function<void()> OnFail,
                                         bool isForceCheck) {
    _forceCheck = isForceCheck;
    if (Engine::Network::internetReachability() != Engine::NetworkReachability::NotReachable) {
        // A probe already running keeps the limit it copied at its start; the new value applies
        // from the next one.
        timeout = isForceCheck ? 2.0f : 5.0f;
        if (_isInternetAvailable) {
            if (OnSuccess) OnSuccess();
        } else if (OnFail) {
            OnFail();
        }
        return;
    }
    // With no network at all the cached answer is dropped at once, and a probe is forced so that
    // recovery is noticed soon.
    _isInternetAvailable = false;
    _forceCheck = true;
    timeout = 2.0f;
    if (OnFail) OnFail();
}

Engine::Routine CheckInternetService::ProbeLoop(Engine::Ref<CheckInternetService> self) {
    self->lastProbeStart_ = Engine::Time::realtimeSinceStartup();
    for (;;) {
        if (!self) co_return;
        const double now = Engine::Time::realtimeSinceStartup();
        // One probe at a time: even a forced check waits until the running one has cleared
        // _pingInWork.
        if (!self->_pingInWork && (now - self->lastProbeStart_ > self->_checkInterval || self->_forceCheck)) {
            self->lastProbeStart_ = now;
            self->_forceCheck = false;
            self->_pingInWork = true;
            self->StartCoroutine(Probe(self));
        }
        co_await Engine::WaitForNextFrame();
    }
}

Engine::Routine CheckInternetService::Probe(Engine::Ref<CheckInternetService> self) {
    self->_pingInWork = true;
    const double started = Engine::Time::realtimeSinceStartup();
    const float limit = self->timeout;
    const int count = static_cast<int>(self->networksUrl.size());
    // The list and the index are public and may have changed, so the index is brought back into
    // range; an empty list gives 0.
    self->urlIndex = std::clamp(self->urlIndex, 0, std::max(0, count - 1));
    Engine::WebRequest::Ptr request;
    if (count > 0) {
        request = Engine::WebRequest::Get(self->networksUrl[static_cast<size_t>(self->urlIndex)]);
        request->Send();
    }
    for (;;) {
        co_await Engine::WaitForEndOfFrame();
        if (!self) co_return;
        // Tested before the time limit, so a reply that arrives in the very frame the limit passes
        // still counts.
        if (request && request->isDone && request->result() == Engine::WebResult::Success) {
            self->_isInternetAvailable = true;
            self->_pingInWork = false;
            self->onInternetConnectionAppear.Invoke();
            co_return;
        }
        // Without any target there is no request, and the probe fails at the first end of frame.
        const bool failed = !request || request->isDone;
        if (failed || Engine::Time::realtimeSinceStartup() - started > limit) {
            // A page that hangs is given up on, not left holding a connection.
            if (request && !request->isDone) request->Abort();
            self->_isInternetAvailable = false;
            self->_pingInWork = false;
            self->onInternetConnectionLost.Invoke();
            // The next probe tries another address, wrapping round: with three targets, 2 is
            // followed by 0.
            if (count > 0) self->urlIndex = (self->urlIndex + 1) % count;
            co_return;
        }
    }
}

}  // namespace Project::Utils
