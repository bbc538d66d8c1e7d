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

void LogUnopened(const std::string& file) { Engine::Log::Error("Preset file " + file + " cannot be opened"); }

std::shared_ptr<ParsedFile> ReadAndParse(const std::string& file) {
    auto parsed = std::make_shared<ParsedFile>();
    std::string text;
    if (!Engine::Files::ReadAll(file, text)) return parsed;
    parsed->opened = true;
    try {
        parsed->document = Utils::JSON::Parse(text);
    } catch (const std::exception& e) {
        parsed->error = e.what();
        if (parsed->error.empty()) parsed->error = "unreadable";
    }
    return parsed;
}

void LogUnreadable(const std::string& file, const std::string& reason) {
    Engine::Log::Error("Preset file " + file + " is not a valid preset: " + reason);
}

}  // namespace detail
}  // namespace Project::App::PresetAssets
