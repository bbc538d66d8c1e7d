#pragma once
// A throw-away resources folder that a test fills with preset files.
#include <filesystem>
#include <fstream>
#include <string>

#include "TestSupport.h"
#include "engine/Application.h"

namespace TestSupport {

class PresetFolder {
public:
    // Point the app at it with Engine::Application::SetResourcesPath(path()).
    // Writes resources/<path>.json.
    void Write(const std::string& path, const std::string& text) const {
        std::filesystem::path file = std::filesystem::path(dir_.path()) / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string FileOf(const std::string& path) const { return dir_.path() + "/" + path + ".json"; }
    const std::string& path() const { return dir_.path(); }

private:
    TempDir dir_;
};

}  // namespace TestSupport
