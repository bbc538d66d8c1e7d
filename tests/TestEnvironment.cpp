// Part of every test program: no test resolves or reaches a name outside
// this machine. The time service and the connectivity probe point at a
// closed loopback port (set before any test runs; a value already in the
// environment is kept). Linked programs are not kept between test runs
// unless a test asks for a cache folder of its own.
#include <cstdlib>

namespace {

[[maybe_unused]] const bool environmentSet = [] {
    ::setenv("LUMORA_TIME_SERVICE", "http://127.0.0.1:9/time{0}", 0);
    ::setenv("LUMORA_PROBE_URLS", "http://127.0.0.1:9/", 0);
    ::setenv("LUMORA_SHADER_CACHE", "", 0);
    return true;
}();

}  // namespace
