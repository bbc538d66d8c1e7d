/*
 * Defines libcurl's functions under their own names, so callers use the ordinary curl.h interface
 * while each call goes through the one LazyLibrary object. Functions with fixed parameters are one
 * macro line each, ending in the value to return when the real function cannot be had. The two
 * variadic ones are written out by hand, because C++ cannot pass a received "..." on to another
 * variadic function.
 */
#if defined(LUMORA_HAVE_CURL)
// The libcurl functions the web transport calls, each forwarded to the
// library opened on first use. Without the library a request cannot be made
// and fails with the reason (CurlTransport asks CurlLibrary() for it).
#include "engine/web/CurlLibrary.h"

#include <curl/curl.h>

#include <cstdarg>

namespace Engine {

// The local static is built at the first call, once even with several threads. As everyone shares
// it, the Error() that CurlTransport reads concerns the same library these forwards tried.
LazyLibrary& CurlLibrary() {
    static LazyLibrary library("libcurl.so.4", "LUMORA_CURL_LIBRARY", "web requests fail in this run");
    return library;
}

}  // namespace Engine

#define LUMORA_CURL_FORWARD(...) LUMORA_LAZY_FORWARD(Engine::CurlLibrary(), __VA_ARGS__)

// Each fallback is a failure in the function's own terms. The null from curl_easy_init is the one
// that matters most: Job::Prepare stops there and reports the reason, so no job reaches the multi
// calls.
LUMORA_CURL_FORWARD(CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
LUMORA_CURL_FORWARD(CURL*, curl_easy_init, (void), (), nullptr)
LUMORA_CURL_FORWARD(void, curl_easy_cleanup, (CURL * curl), (curl), void())
LUMORA_CURL_FORWARD(const char*, curl_easy_strerror, (CURLcode code), (code), "libcurl is not available")
LUMORA_CURL_FORWARD(int, curl_strequal, (const char* a, const char* b), (a, b), 0)
LUMORA_CURL_FORWARD(curl_slist*, curl_slist_append, (curl_slist * list, const char* data), (list, data), nullptr)
LUMORA_CURL_FORWARD(void, curl_slist_free_all, (curl_slist * list), (list), void())
LUMORA_CURL_FORWARD(curl_mime*, curl_mime_init, (CURL * easy), (easy), nullptr)
LUMORA_CURL_FORWARD(void, curl_mime_free, (curl_mime * mime), (mime), void())
LUMORA_CURL_FORWARD(curl_mimepart*, curl_mime_addpart, (curl_mime * mime), (mime), nullptr)
LUMORA_CURL_FORWARD(CURLcode, curl_mime_name, (curl_mimepart * part, const char* name), (part, name), CURLE_FAILED_INIT)
LUMORA_CURL_FORWARD(CURLcode, curl_mime_filename, (curl_mimepart * part, const char* name), (part, name),
                    CURLE_FAILED_INIT)
LUMORA_CURL_FORWARD(CURLcode, curl_mime_type, (curl_mimepart * part, const char* type), (part, type), CURLE_FAILED_INIT)
LUMORA_CURL_FORWARD(CURLcode, curl_mime_data, (curl_mimepart * part, const char* data, size_t size), (part, data, size),
                    CURLE_FAILED_INIT)
LUMORA_CURL_FORWARD(CURLM*, curl_multi_init, (void), (), nullptr)
LUMORA_CURL_FORWARD(CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi), CURLM_BAD_HANDLE)
LUMORA_CURL_FORWARD(CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* easy), (multi, easy), CURLM_BAD_HANDLE)
LUMORA_CURL_FORWARD(CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* easy), (multi, easy), CURLM_BAD_HANDLE)
LUMORA_CURL_FORWARD(CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running), CURLM_BAD_HANDLE)
LUMORA_CURL_FORWARD(CURLMcode, curl_multi_poll,
                    (CURLM * multi, struct curl_waitfd extra[], unsigned int extraCount, int timeoutMs, int* ret),
                    (multi, extra, extraCount, timeoutMs, ret), CURLM_BAD_HANDLE)
LUMORA_CURL_FORWARD(CURLMcode, curl_multi_wakeup, (CURLM * multi), (multi), CURLM_BAD_HANDLE)
LUMORA_CURL_FORWARD(CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left), (multi, left), nullptr)

// The two variadic calls take exactly one value after the option; its type
// follows from the option's number, as libcurl itself reads it.
extern "C" CURLcode(curl_easy_setopt)(CURL* curl, CURLoption option, ...) {
    using Fn = CURLcode (*)(CURL*, CURLoption, ...);
    // Looked up once; the result, null included, is kept for the rest of the run.
    static const auto real = reinterpret_cast<Fn>(Engine::CurlLibrary().Find("curl_easy_setopt"));
    if (!real) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, option);
    CURLcode rc;
    // The tests must stay in rising order, as each relies on the ones before. CURLOPT_TIMEOUT_MS
    // (155) is read as a long, CURLOPT_URL (10002) as a pointer. Reading a type other than the one
    // passed is undefined, which is why callers write 1L and not 1.
    if (option < CURLOPTTYPE_OBJECTPOINT) rc = real(curl, option, va_arg(ap, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT) rc = real(curl, option, va_arg(ap, void*));
    else if (option < CURLOPTTYPE_OFF_T) rc = real(curl, option, va_arg(ap, void (*)()));
    else if (option < CURLOPTTYPE_BLOB) rc = real(curl, option, va_arg(ap, curl_off_t));
    else rc = real(curl, option, va_arg(ap, void*));
    va_end(ap);
    return rc;
}

// The parentheses around the name keep a curl.h macro of the same name from expanding here.
extern "C" CURLcode(curl_easy_getinfo)(CURL* curl, CURLINFO info, ...) {
    using Fn = CURLcode (*)(CURL*, CURLINFO, ...);
    static const auto real = reinterpret_cast<Fn>(Engine::CurlLibrary().Find("curl_easy_getinfo"));
    // The caller's variable is left untouched here, so it needs a starting value, like the 0 in
    // Conclude.
    if (!real) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, info);
    // Whatever the info, the argument is a pointer to the result, so no choice by type is needed.
    void* out = va_arg(ap, void*);
    va_end(ap);
    return real(curl, info, out);
}

#endif
