/*
 * Opens the library on the first Find, Available or Error call and keeps the outcome, good or bad,
 * for the life of the object.
 */
#include "engine/platform/LazyLibrary.h"

#include <dlfcn.h>

#include <cstdlib>

#include "engine/Log.h"

namespace Engine {

LazyLibrary::LazyLibrary(const char* file, const char* overrideVariable, const char* what)
    : file_(file), overrideVariable_(overrideVariable), what_(what) {}

void LazyLibrary::Open() {
    // A failed open counts as done too, so it is neither retried nor logged again. Threads that
    // arrive meanwhile wait here, and can then read handle_ and error_ without a lock.
    std::call_once(once_, [this] {
        const char* chosen = overrideVariable_ ? std::getenv(overrideVariable_) : nullptr;
        // An override variable that is set but empty counts as unset.
        const std::string file = chosen && *chosen ? chosen : file_;
        // Its symbols stay its own: nothing else in the process resolves against them.
        handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_) return;
        const char* why = dlerror();
        error_ = file + " cannot be loaded (" + (why ? why : "unknown reason") + ")";
        Log::Error(error_ + ": " + what_);
    });
}

void* LazyLibrary::Find(const char* symbol) {
    Open();
    if (!handle_) return nullptr;
    void* address = dlsym(handle_, symbol);
    if (!address) Log::Error(std::string(symbol) + " is missing from " + file_ + ": " + what_);
    return address;
}

bool LazyLibrary::Available() {
    Open();
    return handle_ != nullptr;
}

std::string LazyLibrary::Error() {
    Open();
    return error_;
}

}  // namespace Engine
