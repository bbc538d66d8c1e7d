// The connectivity probe with the network and the platform's reachability
// stood in for: answers at once, probes every 2 s, goes down and comes back.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "backend/CheckInternetService.h"
#include "engine/services/NetworkReachability.h"
#include "support/ScriptedTransport.h"

using namespace Engine;
using Project::Utils::CheckInternetService;
using TestSupport::ScriptedTransport;

namespace {

// Current() reads state at each call, so a test changes the platform's answer mid-run by writing
// to the object the fixture keeps. The starting value counts as connected, which leaves the result
// to the scripted transport.
class FakeReachability : public INetworkReachability {
public:
    NetworkReachability state = NetworkReachability::ReachableViaLocalAreaNetwork;
    NetworkReachability Current() override { return state; }
};

class CheckInternetServiceTest : public TestSupport::EngineTest {
protected:
    // How the scripted sites behave. The handler reads this once per request, so a change affects
    // the next request and not one already held.
    enum class Site { Answers, Fails, Silent };

    void SetUp() override {
        EngineTest::SetUp();
        transport_ = ScriptedTransport::Install([this](const WebRequestData&) {
            ScriptedTransport::Answer a;
            if (site_ == Site::Fails) a.result = WebResult::ConnectionError;
            a.silent = site_ == Site::Silent;
            a.body = "<html></html>";
            return a;
        });
        reachability_ = std::make_shared<FakeReachability>();
        Network::SetReachability(reachability_);
        StartWithScenes({"Init"});
        service_ = CheckInternetService::Instance();
        // Replaced before a test steps its first frame, so the first probe already picks from
        // these four. The tests' index arithmetic (0 to 2, modulo 4) depends on there being four.
        service_->networksUrl = {"http://a.test/", "http://b.test/", "http://c.test/", "http://d.test/"};
        service_->onInternetConnectionAppear.Add([this] { ++appeared_; });
        service_->onInternetConnectionLost.Add([this] { ++lost_; });
    }
    void TearDown() override {
        EngineTest::TearDown();
        Network::SetReachability(nullptr);
        ScriptedTransport::Uninstall();
    }
    // "ok" or "fail", whichever CheckInternet called (before returning).
    std::string Check(bool force = false) {
        // Stays "none" when neither callback runs, which matches neither expected answer and so
        // fails the test.
        std::string answer = "none";
        service_->CheckInternet([&] { answer = "ok"; }, [&] { answer = "fail"; }, force);
        return answer;
    }
    // Adding 0.5 rounds to the nearest frame; plain truncation could lose a frame when the float
    // division lands just under a whole number.
    void StepSeconds(float s) { Runtime::StepFrames(static_cast<int>(s / kFrame + 0.5f)); }

    std::shared_ptr<ScriptedTransport> transport_;
    std::shared_ptr<FakeReachability> reachability_;
    CheckInternetService* service_ = nullptr;
    Site site_ = Site::Answers;
    int appeared_ = 0, lost_ = 0;
};

TEST_F(CheckInternetServiceTest, OfflineUntilTheFirstProbeSucceedsThenEveryTwoSeconds) {
    EXPECT_EQ(Check(), "fail") << "no probe has finished yet";
    Runtime::StepFrames(3);
    ASSERT_EQ(transport_->Count(), 1u) << "the first probe starts on the first frame";
    const int first = service_->urlIndex;
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 2) << "the last target is never the first one";
    EXPECT_EQ(transport_->Urls()[0], service_->networksUrl[static_cast<size_t>(first)]);
    EXPECT_EQ(appeared_, 1);
    EXPECT_EQ(Check(), "ok");

    // Every success is raised, not only a change.
    StepSeconds(4.1f);
    // One probe at the start and two more 2 s intervals within 4.1 s make three.
    EXPECT_EQ(transport_->Count(), 3u);
    EXPECT_EQ(appeared_, 3);
    EXPECT_EQ(lost_, 0);
    EXPECT_EQ(service_->urlIndex, first) << "a target that answers is kept";
}

TEST_F(CheckInternetServiceTest, ConnectivityGoesDownAndComesBack) {
    Runtime::StepFrames(3);
    ASSERT_EQ(Check(), "ok");
    const int first = service_->urlIndex;

    site_ = Site::Fails;
    // Long enough for one failing probe and too short for a second, so lost_ is exactly 1.
    StepSeconds(2.1f);
    EXPECT_EQ(lost_, 1);
    EXPECT_EQ(Check(), "fail");
    EXPECT_EQ(service_->urlIndex, (first + 1) % 4) << "a failing target moves the probe on";

    site_ = Site::Answers;
    StepSeconds(2.1f);
    EXPECT_EQ(Check(), "ok");
    EXPECT_EQ(appeared_, 2);
    auto urls = transport_->Urls();
    EXPECT_EQ(urls.back(), service_->networksUrl[static_cast<size_t>((first + 1) % 4)]);
}

TEST_F(CheckInternetServiceTest, SilentTargetTimesOutAndTheNextOneIsTried) {
    site_ = Site::Silent;
    Runtime::StepFrames(2);
    const int first = service_->urlIndex;
    // Together with the two frames above, this stays just short of the 5 s limit.
    StepSeconds(4.9f);
    EXPECT_EQ(lost_, 0) << "within the 5 s allowed";
    // The held request stays silent; only the probe that follows it gets an answer.
    site_ = Site::Answers;
    // Crosses the limit. By then more than the 2 s interval has passed since the probe began, so
    // the next one is already due and finishes within these frames.
    StepSeconds(0.3f);
    EXPECT_EQ(lost_, 1);
    ASSERT_FALSE(transport_->Held().empty());
    EXPECT_TRUE(transport_->Held()[0]->AbortRequested()) << "the hanging request is given up";
    ASSERT_EQ(transport_->Count(), 2u) << "a probe that failed late starts the next at once";
    EXPECT_EQ(transport_->Urls()[1], service_->networksUrl[static_cast<size_t>((first + 1) % 4)]);
    EXPECT_EQ(Check(), "ok");
}

TEST_F(CheckInternetServiceTest, NoNetworkFailsAtOnceAndShortensTheNextProbe) {
    Runtime::StepFrames(3);
    ASSERT_EQ(Check(), "ok");
    reachability_->state = NetworkReachability::NotReachable;
    EXPECT_EQ(Check(), "fail") << "the platform's word is enough";
    EXPECT_FALSE(service_->_isInternetAvailable);
    EXPECT_EQ(service_->timeout, 2.0f);
    // Taken after the failed check, so the difference below is the forced probe alone.
    const size_t before = transport_->Count();
    Runtime::StepFrames(2);
    EXPECT_EQ(transport_->Count(), before + 1) << "a probe is forced at once";

    reachability_->state = NetworkReachability::ReachableViaCarrierDataNetwork;
    // The forced probe has succeeded meanwhile, and a carrier network counts as connected too.
    EXPECT_EQ(Check(), "ok");
    EXPECT_EQ(service_->timeout, 5.0f);
    // Callbacks that are not given are skipped.
    service_->CheckInternet(nullptr, nullptr, true);
    // Forcing alone shortens the timeout, even with the network reachable.
    EXPECT_EQ(service_->timeout, 2.0f);
}

}  // namespace
