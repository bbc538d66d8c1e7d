/*
 * Replaces files through a partial file and a rename, and reads whole files into byte or text
 * buffers. ReadSettingsText puts a cache keyed by path in front of ReadAll; callers on different
 * threads share it under one mutex.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace Engine {

bool Files::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error,
                          unsigned mode, int* errorNumber) {
    const std::string part = PartialName(path);
    // The error code is a parameter because close and remove may overwrite errno before the
    // message is built.
    auto fail = [&](const char* what, int code) {
        if (error) *error = std::string(what) + " " + path + ": " + std::strerror(code);
        if (errorNumber) *errorNumber = code;
        std::error_code ec;
        std::filesystem::remove(part, ec);
        return false;
    };
    int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(mode));
    if (fd < 0) return fail("Cannot create", errno);
    // A partial file left over from an earlier run keeps its old mode through
    // O_TRUNC; a private file must not start out readable.
    if ((mode & 077) == 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
        int code = errno;
        ::close(fd);
        return fail("Cannot protect", code);
    }
    // write may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at offset
    // 4 with 6 left. An interrupted call is simply repeated.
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
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // incomplete contents.
    if (::fsync(fd) != 0) {
        int code = errno;
        ::close(fd);
        return fail("Cannot write", code);
    }
    if (::close(fd) != 0) return fail("Cannot write", errno);
    if (::rename(part.c_str(), path.c_str()) != 0) return fail("Cannot replace", errno);
    // The new name itself survives a power cut only once its folder is flushed.
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no folder part, so the current folder is flushed instead.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::string> Files::ReadSettingsText(const std::string& path) {
    struct Entry {
        struct timespec changed{};
        off_t size = -1;
        std::string text;
    };
    static std::mutex mutex;
    static std::map<std::string, Entry> read;
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = read.find(path);
    // Size, seconds and nanoseconds must match for the cached text to be used.
    if (it != read.end() && it->second.size == st.st_size && it->second.changed.tv_sec == st.st_mtim.tv_sec &&
        it->second.changed.tv_nsec == st.st_mtim.tv_nsec)
        return it->second.text;
    std::string text;
    if (!ReadAll(path, text)) return std::nullopt;
    // The stamp was taken before the read, so a file changed in between keeps its older stamp here
    // and is normally read again next time.
    read[path] = Entry{st.st_mtim, st.st_size, text};
    return text;
}

namespace {
template <class Buffer>
bool ReadWhole(const std::string& path, Buffer& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    struct stat st{};
    // Checking the open handle ties the size to the file being read, and turns away folders, which
    // fopen can open for reading.
    if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    // Cuts the buffer to what was really read, in case the file shrank after fstat.
    out.resize(out.empty() ? 0 : std::fread(out.data(), 1, out.size(), f));
    // A file that grows meanwhile is read to its end.
    char more[4096];
    for (size_t n; (n = std::fread(more, 1, sizeof more, f)) > 0;) out.insert(out.end(), more, more + n);
    // fread returns 0 both at the end and on an error; ferror tells them apart.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}
}  // namespace

bool Files::ReadAll(const std::string& path, std::vector<uint8_t>& out) { return ReadWhole(path, out); }
bool Files::ReadAll(const std::string& path, std::string& out) { return ReadWhole(path, out); }

}  // namespace Engine
