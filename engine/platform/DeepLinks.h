#pragma once
// Links into the game (lumora://...): the one the game was started with and
// those that arrive while it runs. The desktop starts a second copy of the
// game for a link; that copy hands the link to the running one through a
// socket only this user can reach and quits.
#include <string>

#include "engine/Event.h"

namespace Engine {

class DeepLinks {
public:
    static constexpr size_t MaxLength = 2048;

    // The link the game was started with; "" when none.
    static const std::string& absoluteURL();
    static void SetLaunchURL(const std::string& url);
    // Raised on the main thread for each link that arrives while the game runs.
    static Event<const std::string&>& deepLinkActivated();
    static void Deliver(const std::string& url);

    // A running game took the link: true, and this copy has nothing more to do.
    static bool HandToRunningGame(const std::string& url);
    // Starts taking links from later copies; false when another game listens already.
    static bool Listen();
    // Hands over links that came in since the last call (once a frame).
    static void Poll();
    static void StopListening();
    // Where the socket lives (XDG_RUNTIME_DIR, else the data folder); "" when its path is too long.
    static std::string SocketPath();
};

}  // namespace Engine
