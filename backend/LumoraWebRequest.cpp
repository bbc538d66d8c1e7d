#include "backend/LumoraWebRequest.h"

#include "engine/MainThread.h"

namespace Project::Utils {

void LumoraWebRequest::GetFashionContestIsContest(std::function<void(const std::string&)>, ErrorCallback error) {
    Engine::MainThread::Post([error] {
        if (error) error("backend not available");
    });
}

}  // namespace Project::Utils
