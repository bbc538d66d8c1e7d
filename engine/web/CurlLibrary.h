#pragma once
// libcurl (and the TLS, HTTP/2 and name-lookup libraries it brings) is opened
// by the web transport's worker at its first request, not at start-up.
#include "engine/platform/LazyLibrary.h"

namespace Engine {

// The file is libcurl.so.4; LUMORA_CURL_LIBRARY names another.
LazyLibrary& CurlLibrary();

}  // namespace Engine
