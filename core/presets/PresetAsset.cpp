#include "core/presets/PresetAsset.h"
#include "engine/Files.h"

#include <fstream>
#include <sstream>

namespace Project::App::PresetAssets {

namespace {
// The file being read; each scope keeps the one it interrupts (a preset may
// load the presets it refers to). A plain pointer: a thread-local with a
// destructor registers it with the dynamic loader on first use, which waits
// while another thread is loading a library (the web library at start-up).
thread_local const std::string* currentFile = nullptr;
}  // namespace

const std::string& CurrentFile() {
    static const std::string none;
    return currentFile ? *currentFile : none;
}

namespace detail {

FileScope::FileScope(const std::string& file) : previous_(currentFile) { currentFile = &file; }
FileScope::~FileScope() { currentFile = previous_; }

bool ReadFileText(const std::string& file, std::string& text) {
    if (!Engine::Files::ReadAll(file, text)) {
        Engine::Log::Error("Preset file " + file + " cannot be opened");
        return false;
    }
    return true;
}

void LogUnreadable(const std::string& file, const std::string& reason) {
    Engine::Log::Error("Preset file " + file + " is not a valid preset: " + reason);
}

}  // namespace detail
}  // namespace Project::App::PresetAssets
