#pragma once
// A name resolver that never answers, for names ending in ".hang.test":
// getaddrinfo is interposed in the program that includes this header (once),
// and lookups of those names block until ReleaseHangingLookups(). Every other
// name goes to the system's resolver unchanged.
#include <dlfcn.h>
#include <netdb.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace TestSupport {

inline std::atomic<bool> hangingLookupsReleased{false};
inline std::atomic<int> hangingLookups{0};
inline std::atomic<int> hangingLookupSeconds{60};

inline bool IsHangingName(const char* node) {
    static const char suffix[] = ".hang.test";
    size_t n = node ? std::strlen(node) : 0, k = sizeof suffix - 1;
    return n >= k && std::strcmp(node + n - k, suffix) == 0;
}

inline void ReleaseHangingLookups() { hangingLookupsReleased = true; }

}  // namespace TestSupport

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** res) {
    using Fn = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    if (TestSupport::IsHangingName(node)) {
        ++TestSupport::hangingLookups;
        // A silent resolver: it gives up after a while, or when the test lets go.
        for (int i = 0; i < TestSupport::hangingLookupSeconds * 100 && !TestSupport::hangingLookupsReleased; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        --TestSupport::hangingLookups;
        return EAI_AGAIN;
    }
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return real ? real(node, service, hints, res) : EAI_SYSTEM;
}
