#pragma once
// The one logger of the game and the engine. Lines go to stderr and to any
// installed sinks (tests capture them).
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Object;

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Debug(const std::string& text) { Write(LogLevel::Debug, text); }
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }
    // An exception with the object it happened on (may be null).
    static void Exception(const std::exception& e, const Object* context = nullptr);
    // A message logged as an exception, attached to the object when given.
    static void Exception(const std::string& message, const Object* context = nullptr);
    static void Exception(const char* message, const Object* context = nullptr) {
        Exception(std::string(message), context);
    }
    static void Write(LogLevel level, const std::string& text);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Lines below this level are not written to stderr (sinks still see them).
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);
};

// Collects log lines while it lives; handy in tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;
    // Index of the first line containing the fragment, or -1.
    int IndexOf(const std::string& fragment) const;
    void Clear() { lines_.clear(); }

private:
    int id_ = -1;
    std::vector<std::string> lines_;
};

}  // namespace Engine
