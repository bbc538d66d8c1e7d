#include "engine/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Engine {

bool Files::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    const std::string part = PartialName(path);
    auto fail = [&](const char* what, int code) {
        if (error) *error = std::string(what) + " " + path + ": " + std::strerror(code);
        std::error_code ec;
        std::filesystem::remove(part, ec);
        return false;
    };
    int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("Cannot create", errno);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int code = errno;
            ::close(fd);
            return fail("Cannot write", code);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int code = errno;
        ::close(fd);
        return fail("Cannot write", code);
    }
    if (::close(fd) != 0) return fail("Cannot write", errno);
    if (::rename(part.c_str(), path.c_str()) != 0) return fail("Cannot replace", errno);
    // The new name itself survives a power cut only once its folder is flushed.
    std::string folder = std::filesystem::path(path).parent_path().string();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace Engine
