#include "engine/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Engine {
namespace {
int lockFd = -1;
}

bool DataFolderLock::Acquire(const std::string& folder, std::string& why) {
    if (lockFd >= 0) return true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/" + FileName;
    // Never follow a link planted in the folder; the file stays empty.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // A folder that cannot hold a lock file cannot take saves either; the
        // store finds that out and says so. No second game can write there.
        if (errno == EROFS || errno == EACCES) return true;
        why = "cannot make the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        why = error == EWOULDBLOCK ? "the game is already running with the data folder " + folder
                                   : "cannot lock " + path + ": " + std::strerror(error);
        return false;
    }
    lockFd = fd;
    return true;
}

void DataFolderLock::Release() {
    if (lockFd < 0) return;
    ::close(lockFd);
    lockFd = -1;
}

bool DataFolderLock::Held() { return lockFd >= 0; }

}  // namespace Engine
