/*
 * Turns a link into a scene load. Split cuts the text, Parse maps the two parts to a Target, and
 * onDeepLinkActivated copies the target's flags to AppData and SceneLoader before it asks the
 * loader for the scene. Init has to run first: it subscribes to the platform's links and handles
 * the one the game was started with. After that OnUpdate polls for new links, until
 * OnReleaseResource takes the subscription back.
 */
#include "online/URLSchemesController.h"

#include <charconv>

#include "core/AppData.h"
#include "core/SceneLoader.h"
#include "engine/Log.h"
#include "engine/platform/DeepLinks.h"

namespace Project::App {

std::optional<std::pair<std::string, std::string>> URLSchemesController::Split(const std::string& url) {
    const size_t firstQuestion = url.find('?');
    // Without a '?' this takes the whole text; the check below then refuses the link. The colon is
    // looked for in the head alone, so one inside the argument does not count.
    const std::string head = url.substr(0, firstQuestion);
    const size_t colon = head.find(':');
    if (colon == std::string::npos || firstQuestion == std::string::npos) return std::nullopt;
    const size_t nextColon = head.find(':', colon + 1);
    std::string path = head.substr(colon + 1, nextColon == std::string::npos ? std::string::npos : nextColon - colon - 1);
    const size_t secondQuestion = url.find('?', firstQuestion + 1);
    std::string argument = url.substr(firstQuestion + 1, secondQuestion == std::string::npos
                                                             ? std::string::npos
                                                             : secondQuestion - firstQuestion - 1);
    return std::make_pair(std::move(path), std::move(argument));
}

std::optional<URLSchemesController::Target> URLSchemesController::Parse(const std::string& url) {
    auto parts = Split(url);
    if (!parts) return std::nullopt;
    const auto& [path, argument] = *parts;
    Target t;
    if (path == "//PlayVideo") {
        int id = 0;
        const char* end = argument.data() + argument.size();
        auto [ptr, ec] = std::from_chars(argument.data(), end, id);
        // from_chars stops at the first character that does not fit, so "42abc" leaves ptr short
        // of end and is refused; a number too large for int sets ec.
        if (argument.empty() || ec != std::errc() || ptr != end) return std::nullopt;
        t.cinemaShowItemId = id;
        t.showStartBanner = true;
        t.sceneName = "Computer";
        t.delay = 1;
        return t;
    }
    if (path != "//Open") return std::nullopt;
    using A = ActionAfterLoadSceneType;
    if (argument == "BeautySaloon") {
        t.scene = SceneType::Salon;
    } else if (argument == "MusicSaloon") {
        t.scene = SceneType::Music;
    } else if (argument == "Wardrobe") {
        t.scene = SceneType::Wardrobe;
    } else if (argument == "News") {
        // The braces replace the whole target and reset its flags, so cinemaShow has to be set
        // after such an assignment, as in the branches below.
        t = {SceneType::Computer, "", 3, A::OpenNews};
    } else if (argument == "CinemaLastBest") {
        t = {SceneType::Computer, "", 3, A::OpenCinemaBest};
        t.cinemaShow = true;
    } else if (argument == "CinemaLastTrailer") {
        t = {SceneType::Computer, "", 3, A::OpenCinemaTrailers};
        t.cinemaShow = true;
    } else if (argument == "CinemaLastSeries") {
        t = {SceneType::Computer, "", 3, A::OpenCinemaEpisodes};
        t.cinemaShow = true;
    } else if (argument == "Cinema") {
        t.sceneName = "Computer";
        t.delay = 3;
        t.cinemaShow = true;
        t.cinemaNewItem = true;
    } else {
        return std::nullopt;
    }
    return t;
}

void URLSchemesController::Init() {
    // A second subscription would handle each link twice.
    if (isInit) return;
    isInit = true;
    Engine::Ref<URLSchemesController> self(this);
    subscription_ = Engine::DeepLinks::deepLinkActivated().Add([self](const std::string& url) {
        if (auto* s = self.get()) s->onDeepLinkActivated(url);
    });
    Engine::DeepLinks::Listen();
    if (!Engine::DeepLinks::absoluteURL().empty())
        onDeepLinkActivated(Engine::DeepLinks::absoluteURL());
    else
        deeplinkURL = "[none]";
}

void URLSchemesController::onDeepLinkActivated(const std::string& url) {
    deeplinkURL = url;
    auto parts = Split(url);
    Engine::Log::Info("onDeepLinkActivated " + (parts ? parts->first + " " + parts->second : url));
    auto target = Parse(url);
    if (!target) {
        // Nothing changes for a link that leads nowhere, not even the computer's way back.
        Engine::Log::Warning("Deep link ignored, it leads nowhere: " + url);
        return;
    }
    auto* app = AppData::Instance();
    app->IsDeepLinkActivated = true;
    // -1 stands for no episode, so 0 is a valid id. The flags are written before LoadScene, so the
    // new scene finds them in place.
    if (target->cinemaShowItemId >= 0) app->CinemaShowItemId = target->cinemaShowItemId;
    if (target->showStartBanner) SceneLoader::IsShowStartBanner = true;
    if (target->cinemaShow) app->CinemaShow = true;
    if (target->cinemaNewItem) app->CinemaNewItem = true;
    auto* loader = SceneLoader::Instance();
    if (!target->sceneName.empty())
        loader->LoadScene(target->sceneName, target->delay);
    else
        loader->LoadScene(target->scene, target->delay, target->action);
}

void URLSchemesController::OnUpdate() { Engine::DeepLinks::Poll(); }

void URLSchemesController::OnReleaseResource() {
    // 0 means not subscribed, so a repeated release removes nothing.
    if (subscription_) Engine::DeepLinks::deepLinkActivated().Remove(subscription_);
    subscription_ = 0;
    Engine::DeepLinks::StopListening();
}

void BranchController::Start() {
    // No attribution kit is configured on the desktop: its session has no link data to report.
    if (enableLogging) Engine::Log::Info("Link attribution: no session data");
}

}  // namespace Project::App
