#pragma once
// File writes that a crash cannot leave half done, and settings files read once.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Files {
public:
    // The name a file has while it is being written.
    static std::string PartialName(const std::string& path) { return path + ".part"; }
    // Writes the bytes to PartialName(path), flushes them to the disk and
    // renames the file to path: afterwards path is either as it was or holds
    // all the bytes. On failure the partial file is removed and false returned.
    // A private mode (no group or other bits, e.g. 0600) is enforced on the
    // file from its creation on, so its bytes are never readable by others.
    // `errorNumber`, when given, gets the errno of a failure (a full disk is ENOSPC).
    static bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error = nullptr,
                              unsigned mode = 0644, int* errorNumber = nullptr);
    // A small settings file's text, read from the disk once for as long as it
    // stays as it was (same size and time stamp): several services read the
    // same file at start-up. Nothing when it cannot be read.
    static std::optional<std::string> ReadSettingsText(const std::string& path);
    // The whole file in one read (models, fonts, pictures are megabytes: never
    // a character at a time). False when it cannot be opened or read.
    static bool ReadAll(const std::string& path, std::vector<uint8_t>& out);
    static bool ReadAll(const std::string& path, std::string& out);
};

}  // namespace Engine
