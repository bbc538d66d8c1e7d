/*
 * Copies the seed folder to a temporary one and rewrites three dates in its contest.json relative
 * to the current time, leaving the other fields as they were. The copy is complete when the
 * constructor returns, path() names it, and the destructor deletes it, so the object must outlive
 * whatever reads the folder.
 */
#pragma once
// A copy of the local backend's seed whose contest runs around now, or has
// just ended, so that contest tests do not depend on the seed's own dates.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace TestSupport {

class ContestSeed {
public:
    explicit ContestSeed(bool running) {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("lumora-contest-seed-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A folder left by an earlier process with the same pid would make the copy fail on files
        // that already exist.
        std::filesystem::remove_all(dir_);
        std::filesystem::copy(LUMORA_BACKEND_SEED_DIR, dir_, std::filesystem::copy_options::recursive);
        std::ifstream in(dir_ / "contest.json");
        auto contest = nlohmann::json::parse(in);
        in.close();
        int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
        // 86400 is one day in seconds. Both cases start ten days ago; a running contest closes
        // registration in five days and ends in ten, an ended one closed it two days ago and ended
        // yesterday.
        contest["dateStart"] = Iso(now - 10 * 86400);
        contest["dateRegisterEnd"] = Iso(running ? now + 5 * 86400 : now - 2 * 86400);
        contest["dateEnd"] = Iso(running ? now + 10 * 86400 : now - 86400);
        // The unnamed stream closes at the end of this statement, so the file is written out
        // before anyone asks for path().
        std::ofstream(dir_ / "contest.json") << contest.dump(2);
    }
    ~ContestSeed() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path() const { return dir_.string(); }

    static std::string Iso(int64_t unixSeconds) {
        std::time_t t = static_cast<std::time_t>(unixSeconds);
        std::tm tm{};
        // UTC, to agree with the literal Z in the format: 86400 becomes 1970-01-02T00:00:00Z.
        gmtime_r(&t, &tm);
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
        return buf;
    }

private:
    std::filesystem::path dir_;
};

}  // namespace TestSupport
