#pragma once
// The backend client: one operation per endpoint with success and error callbacks.
#include <functional>
#include <string>

#include "core/Singletons.h"

namespace Project::Utils {

class LumoraWebRequest : public Core::DontDestroyMonoSingleton<LumoraWebRequest> {
public:
    using AppSingletonMarker = Core::AppSingletonAttribute;
    using ErrorCallback = std::function<void(const std::string&)>;

    // Whether a fashion contest runs. Until the transport is built every call fails, once, in a later frame.
    void GetFashionContestIsContest(std::function<void(const std::string&)> success, ErrorCallback error);
};

}  // namespace Project::Utils
