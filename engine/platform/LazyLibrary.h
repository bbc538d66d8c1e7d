#pragma once
// A shared library opened on first use rather than at start-up. The window,
// audio and web libraries bring dozens of others with them; a run that never
// opens a window or sends a request should not pay for loading them.
//
// The engine calls such a library's functions by their usual names; small
// forwarders (SdlLibrary.cpp, CurlLibrary.cpp) look each one up here on its
// first call and answer with the function's own failure value when the
// library is missing, so callers report it the way they report any other
// failure of that library.
#include <mutex>
#include <string>

namespace Engine {

class LazyLibrary {
public:
    // `file`: the library's file name as the dynamic loader looks it up;
    // `overrideVariable`: an environment variable that may name another file.
    // `what`: what the game loses without it, for the log.
    LazyLibrary(const char* file, const char* overrideVariable, const char* what);

    // The symbol's address; null when the library or the symbol is missing
    // (logged once per library and once per symbol).
    void* Find(const char* symbol);
    // Whether the library could be opened (opens it if that was not tried yet).
    bool Available();
    // Why the library is missing; empty while it is not.
    std::string Error();

private:
    void Open();

    const char* file_;
    const char* overrideVariable_;
    const char* what_;
    std::once_flag once_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace Engine

// Defines the C function `name` (declared by the library's own header, which
// gives it its exact type) as a forwarder to the library's function of that
// name, looked up on the first call; `failed` is returned without it.
#define LUMORA_LAZY_FORWARD(library, Ret, name, params, args, failed)                        \
    extern "C" Ret name params {                                                          \
        static const auto real = reinterpret_cast<decltype(&name)>((library).Find(#name)); \
        if (!real) return failed;                                                         \
        return real args;                                                                 \
    }
