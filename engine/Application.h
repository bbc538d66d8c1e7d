#pragma once
// Facts about the running app: its data folder, version, platform, quitting.
#include <string>

#include "engine/Event.h"

namespace Engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };

class Application {
public:
    // The app's data folder. Default: $XDG_DATA_HOME/lumora (or ~/.local/share/lumora);
    // LUMORA_DATA_DIR or --data-dir move it. Created on first use.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    static std::string DefaultDataPath();

    // Folder of the packed resources.
    static const std::string& resourcesPath();
    static void SetResourcesPath(const std::string& path);

    static const std::string& version();
    static RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }
    static std::string systemLanguage();
    static bool isPlaying();
    static bool isQuitting();
    static bool isHeadless();
    // The frame rate the app asks for (-1: the platform's default); the front end paces to it.
    static inline int targetFrameRate = -1;
    static void SetHeadless(bool headless);

    // Ends the frame loop after the current frame.
    static void Quit();
    static bool quitRequested();

    // Internal (Runtime).
    static void SetPlaying(bool p);
    static void SetQuitting(bool q);
    static void ResetQuitRequest();
};

}  // namespace Engine
