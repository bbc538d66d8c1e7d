#include "core/presets/PresetAsset.h"

#include <fstream>
#include <sstream>

namespace Project::App::PresetAssets {

namespace {
// Files being read, innermost last (a preset may load the presets it refers to).
thread_local std::string currentFile;
}  // namespace

const std::string& CurrentFile() { return currentFile; }

namespace detail {

FileScope::FileScope(const std::string& file) : previous_(currentFile) { currentFile = file; }
FileScope::~FileScope() { currentFile = previous_; }

bool ReadFileText(const std::string& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Engine::Log::Error("Preset file " + file + " cannot be opened");
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

void LogUnreadable(const std::string& file, const std::string& reason) {
    Engine::Log::Error("Preset file " + file + " is not a valid preset: " + reason);
}

}  // namespace detail
}  // namespace Project::App::PresetAssets
