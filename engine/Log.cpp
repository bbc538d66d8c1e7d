/*
 * Prints a line to stderr when the console filter lets it through, then hands the bare text to the
 * registered sinks. The functions share one state, and its mutex guards both the console settings
 * and the sink table. The Exception overloads only build text and pass it to Write at error level.
 * LogCapture is itself a sink: it registers in its constructor and unregisters in its destructor.
 */
#include "engine/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "engine/Object.h"

namespace Engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
};
LogState& State() {
    // Built on the first call, so code that logs during static initialisation still finds it
    // ready.
    static LogState s;
    return s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
    std::vector<Sink> sinks;
    {
        auto& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Levels compare by number: at the default Info (1), Debug (0) is skipped and Warning (2)
        // is printed.
        if (s.consoleEnabled && level >= s.consoleLevel) {
            std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
        }
        // Copied under the lock but called after it is released, so a sink may itself log, add or
        // remove sinks without deadlocking on the mutex.
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(level, text);
}

void Log::Exception(const std::exception& e, const Object* context) {
    std::string text = std::string("Exception: ") + e.what();
    if (context) text += " (in " + context->ToString() + ")";
    Write(LogLevel::Error, text);
}

void Log::Exception(const std::string& message, const Object* context) {
    std::string text = "Exception: " + message;
    if (context) text += " (in " + context->ToString() + ")";
    Write(LogLevel::Error, text);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Ids count up from 1 and are not handed out again after a removal.
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sinks.erase(id);
}

void Log::SetConsoleLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.consoleLevel = level;
}

void Log::SetConsoleEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.consoleEnabled = enabled;
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(const std::string& fragment) const { return IndexOf(fragment) >= 0; }

int LogCapture::IndexOf(const std::string& fragment) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].find(fragment) != std::string::npos) return static_cast<int>(i);
    return -1;
}

}  // namespace Engine
