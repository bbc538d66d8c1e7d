/*
 * Passes links between copies of the game over a Unix stream socket, one link per connection,
 * ended by a newline. A later copy calls HandToRunningGame, which connects and writes the line;
 * the running copy binds the socket in Listen and collects lines in Poll, which raises the event
 * through Deliver. Both sides compute the path with SocketPath, so they meet only when the runtime
 * and data folders agree. Listen, Poll and StopListening share one descriptor, where -1 means not
 * listening.
 */
#include "engine/platform/DeepLinks.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "engine/Application.h"
#include "engine/Log.h"

namespace Engine {
namespace {

std::string& LaunchURL() {
    static std::string url;
    return url;
}
int& ListenFd() {
    static int fd = -1;
    return fd;
}

// Only printable text of a sane length is a link.
bool Acceptable(const std::string& url) {
    if (url.empty() || url.size() > DeepLinks::MaxLength) return false;
    // Read as unsigned so that UTF-8 bytes from 0x80 up pass. Refusing control characters also
    // keeps a newline out of a link, where it would end the line early.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool Address(sockaddr_un& addr) {
    const std::string path = DeepLinks::SocketPath();
    if (path.empty()) return false;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

const std::string& DeepLinks::absoluteURL() { return LaunchURL(); }
// A link that is refused clears the stored one rather than leaving the earlier link in place.
void DeepLinks::SetLaunchURL(const std::string& url) { LaunchURL() = Acceptable(url) ? url : std::string(); }

Event<const std::string&>& DeepLinks::deepLinkActivated() {
    static Event<const std::string&> e;
    return e;
}

void DeepLinks::Deliver(const std::string& url) {
    if (Acceptable(url)) deepLinkActivated().Invoke(url);
}

std::string DeepLinks::SocketPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = runtime && *runtime ? runtime : Application::persistentDataPath();
    // One game per data folder: its name tells the sockets apart.
    const std::string name = "/lumora-links-" + std::to_string(std::hash<std::string>{}(Application::persistentDataPath())) + ".sock";
    std::string path = folder + name;
    // The terminating zero must fit too: with Linux's 108-byte sun_path, 107 characters pass and
    // 108 give "".
    if (path.size() >= sizeof(sockaddr_un{}.sun_path)) return "";
    return path;
}

bool DeepLinks::HandToRunningGame(const std::string& url) {
    sockaddr_un addr{};
    if (!Acceptable(url) || !Address(addr)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool sent = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        const std::string line = url + "\n";
        // MSG_NOSIGNAL turns a vanished reader into an error; without it SIGPIPE would end this
        // process. A partial write counts as not sent.
        sent = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
    }
    ::close(fd);
    return sent;
}

bool DeepLinks::Listen() {
    if (ListenFd() >= 0) return true;
    sockaddr_un addr{};
    if (!Address(addr)) return false;
    // A socket left by a game that crashed answers no one: take its place.
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe >= 0) {
        // Connecting succeeds only while some process listens there. This must come before the
        // unlink, which would otherwise take the path away from a running game.
        const bool alive = ::connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(probe);
        if (alive) return false;
    }
    ::unlink(addr.sun_path);
    // Non-blocking, so that accept4 in Poll returns at once when nobody is waiting instead of
    // holding up the frame.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const mode_t old = ::umask(077);  // this user's links only
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::umask(old);
    if (!bound || ::listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    ListenFd() = fd;
    return true;
}

void DeepLinks::Poll() {
    const int fd = ListenFd();
    if (fd < 0) return;
    for (int i = 0; i < 4; ++i) {
        const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) return;
        // The sender wrote its whole line before it closed; a slow one is dropped.
        std::string line;
        char buffer[512];
        // Only failed reads count as tries, so waiting is about 50 x 200 us = 10 ms per
        // connection. The bound is <= so that a link of exactly 2048 bytes still gets one more
        // read for its newline.
        for (int tries = 0; tries < 50 && line.size() <= MaxLength && line.find('\n') == std::string::npos;) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n > 0) {
                line.append(buffer, static_cast<size_t>(n));
            } else if (n == 0) {
                break;
            } else {
                ++tries;
                ::usleep(200);
            }
        }
        ::close(client);
        if (const size_t end = line.find('\n'); end != std::string::npos) Deliver(line.substr(0, end));
    }
}

void DeepLinks::StopListening() {
    if (ListenFd() < 0) return;
    ::close(ListenFd());
    ListenFd() = -1;
    const std::string path = SocketPath();
    if (!path.empty()) ::unlink(path.c_str());
}

}  // namespace Engine
