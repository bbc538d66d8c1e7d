#pragma once
// One game per data folder: two games writing the same saved state would
// overwrite each other's progress. The folder holds a lock file with an
// advisory lock that the kernel drops when the process ends, however it ends.
#include <string>

namespace Engine {

class DataFolderLock {
public:
    // Locks `folder` (made if missing) for this process. False when another
    // process holds it or the lock file cannot be made; `why` then says so.
    static bool Acquire(const std::string& folder, std::string& why);
    static void Release();
    static bool Held();
    static constexpr const char* FileName = "lumora.lock";
};

}  // namespace Engine
