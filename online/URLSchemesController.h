#pragma once
// Links into the game: "lumora://PlayVideo?42" opens episode 42 in the
// cinema, "lumora://Open?News" the news, and so on. Both the link the game
// was started with and links that arrive while it runs load their scene
// through the loader.
#include <optional>
#include <string>

#include "core/ActionAfterLoadSceneType.h"
#include "core/SceneType.h"
#include "core/Singletons.h"

namespace Project::App {

class URLSchemesController : public Core::DontDestroyMonoSingleton<URLSchemesController> {
public:
    using AppSingletonMarker = Core::AppSingletonAttribute;

    // Where a link leads: a scene by type, or by name when `sceneName` is set.
    struct Target {
        SceneType scene = SceneType::None;
        std::string sceneName;
        float delay = 0;
        ActionAfterLoadSceneType action = ActionAfterLoadSceneType::None;
        int cinemaShowItemId = -1;
        bool showStartBanner = false;
        bool cinemaShow = false;
        bool cinemaNewItem = false;
    };
    // The two parts of a link: the path (from the first ':' to the next ':'
    // or the end of the part before '?') and the argument (between the first
    // and the second '?'). Nothing without ':' or '?'.
    static std::optional<std::pair<std::string, std::string>> Split(const std::string& url);
    // Where the link leads; nothing for an unknown path or target, or an
    // episode id that is not a number. Names compare case-sensitively.
    static std::optional<Target> Parse(const std::string& url);

    bool isInit = false;
    // The last link received; "[none]" when the game started without one.
    std::string deeplinkURL;

    void Init();
    bool IsInitialized() const { return isInit; }
    void onDeepLinkActivated(const std::string& url);

protected:
    void OnUpdate() override;
    void OnReleaseResource() override;

private:
    int subscription_ = 0;
};

// The link-attribution kit's session: it reports what it knows of a link to
// the log and opens nothing.
class BranchController : public Engine::Component {
public:
    bool enableLogging = false;

protected:
    void Start() override;
};

}  // namespace Project::App
