#pragma once
// Starting outside programs (the desktop's URL opener, its notification tool).
// Arguments go to the program as a list, never through a shell, so no text
// can turn into another command.
#include <string>
#include <vector>

namespace Engine {

class Process {
public:
    // Full path of a program found on PATH (or the path itself when it holds a '/'
    // and is executable); "" when there is none.
    static std::string FindProgram(const std::string& name);
    // Starts the program with these arguments (argv[1]...), output to /dev/null,
    // without waiting; false when it could not be started.
    static bool Spawn(const std::string& program, const std::vector<std::string>& args);
    // Collects programs that have ended; true when none is left running.
    static bool ReapFinished();
    // Waits (at most this long) for every started program to end (tests).
    static bool WaitAll(double seconds);
};

}  // namespace Engine
