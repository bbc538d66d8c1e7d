// Quitting never waits on the network: a transport whose request is stuck in
// a name lookup that never answers stops at once.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/MainThread.h"
#include "engine/web/CurlTransport.h"
#include "engine/web/WebRequest.h"
#include "support/HangingResolver.h"

using namespace Engine;

#if defined(LUMORA_HAVE_CURL)
TEST(WebQuitTest, ATransportStuckInANameLookupStopsAtOnce) {
    MainThread::MarkCurrentAsMain();
    auto transport = std::make_shared<CurlTransport>();
    bool called = false;
    WebRequestData request;
    request.url = "http://time7.hang.test/time.php";
    auto transfer = std::make_shared<WebTransfer>(request, [&](WebResponse) { called = true; });
    transport->Send(transfer);
    // Wait until the lookup really hangs.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (TestSupport::hangingLookups == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(TestSupport::hangingLookups, 1);

    auto started = std::chrono::steady_clock::now();
    transport.reset();  // what the end of the process does to the shared one
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The lookup hangs for a minute; a transport that waited for it would be here that long.
    EXPECT_LT(seconds, 5.0);
    EXPECT_EQ(TestSupport::hangingLookups, 1) << "the lookup was left behind, still hanging";
    EXPECT_FALSE(called) << "nobody is left to hear of an abandoned request";
    TestSupport::ReleaseHangingLookups();
}
#endif
