#pragma once
// File writes that a crash cannot leave half done.
#include <cstdint>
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
    static bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error = nullptr);
};

}  // namespace Engine
