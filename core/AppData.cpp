#include "core/AppData.h"

#include "backend/WWWUtils.h"

namespace Project::App {

void AppData::OnCreate() {
    // The server time is only warmed up here; its answer is used elsewhere.
    Utils::WWWUtils::Instance()->RequestServerTime();
}

void AppData::OnUpdate() {
    if (!updateEnabled_) return;
    // Energy and likes recovery arrive with the wallet.
}

}  // namespace Project::App
