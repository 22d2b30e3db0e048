#include "engine/net/Reachability.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/log/Log.h"
#include "engine/net/NetworkInterfaces.h"
#include "tests/engine/net/LocalPort.h"
#include "tests/engine/net/WithoutNetwork.h"
#include "tests/support/Frames.h"
#include "tests/support/LocalHttpServer.h"

using namespace engine;

namespace {

using test::LocalHttpServer;
using test::LocalPort;

constexpr double kFrame = 0.02;

// Frames until the condition holds. The deadline only keeps a broken check from hanging the suite.
template <class Condition>
bool FramesUntil(Reachability& network, Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        network.Update(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

HttpResult Finished(HttpNetworkSign sign) {
    HttpResult result;
    result.done = true;
    result.network = sign;
    result.error = sign == HttpNetworkSign::Unreachable ? "Network is unreachable" : "";
    return result;
}

// The network sign a real transfer to `url` ends with.
HttpNetworkSign SignOf(const std::string& url, HttpMethod method = HttpMethod::Get) {
    HttpClient client;
    const HttpRequestHandle handle = client.Send(HttpRequest{method, url, {}, {}});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!client.IsDone(handle) && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::optional<HttpResult> result = client.Take(handle);
    return result ? result->network : HttpNetworkSign::Unknown;
}

class ReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        _server.Routes().Get("/", [this](const httplib::Request& request, httplib::Response& response) {
            _server.Record(request);
            if (_holdProbes) _server.WaitAtGate();
            response.status = 404;
        });
        ASSERT_TRUE(_server.Start());
        _network.SetInterfaceSource([this] { return _interfaceUp; });
    }

    LogCapture _log;
    LocalHttpServer _server;
    bool _interfaceUp = true;
    bool _holdProbes = false;
    Reachability _network;
};

}  // namespace

TEST_F(ReachabilityTest, AnswersFromTheInterfacesAndTheLastFinishedRequest) {
    struct Case {
        bool interfaceUp;
        HttpNetworkSign lastSign;
        bool reachable;
    };
    for (const Case& c : {
             Case{true, HttpNetworkSign::Unknown, true},
             Case{true, HttpNetworkSign::Reached, true},
             Case{true, HttpNetworkSign::Unreachable, false},
             Case{false, HttpNetworkSign::Unknown, false},
             Case{false, HttpNetworkSign::Reached, false},
         }) {
        _interfaceUp = c.interfaceUp;
        _network.Recheck();
        _network.Report(Finished(c.lastSign));
        EXPECT_EQ(_network.IsReachable(), c.reachable)
            << "interface " << c.interfaceUp << ", sign " << static_cast<int>(c.lastSign);
        EXPECT_EQ(_network.reason().empty(), c.reachable) << _network.reason();
    }
    EXPECT_TRUE(_log.Contains(LogLevel::Info, "[Network] unreachable: the last request found no way there"));

    // Each change is logged once, with its reason.
    _log.Clear();
    _interfaceUp = true;
    _network.Recheck();
    _network.Recheck();
    _interfaceUp = false;
    _network.Recheck();
    _network.Recheck();
    ASSERT_EQ(_log.entries().size(), 2u);
    EXPECT_EQ(_log.entries()[0].message, "[Network] reachable again");
    EXPECT_EQ(_log.entries()[1].message, "[Network] unreachable: no network interface is up");
}

TEST_F(ReachabilityTest, TheLastRequestDecidesSoAnAnswerAfterAFailureBringsTheNetworkBack) {
    _network.Report(Finished(HttpNetworkSign::Unreachable));
    EXPECT_FALSE(_network.IsReachable());
    EXPECT_NE(_network.reason().find("Network is unreachable"), std::string::npos) << _network.reason();
    _network.Report(Finished(HttpNetworkSign::Unknown));
    EXPECT_TRUE(_network.IsReachable()) << "a request that says nothing about the network clears no doubt";
    _network.Report(Finished(HttpNetworkSign::Unreachable));
    _network.Report(Finished(HttpNetworkSign::Reached));
    EXPECT_TRUE(_network.IsReachable());
}

TEST_F(ReachabilityTest, ProbeAsksForTheRootOfTheConfiguredHostOnlyAndItsAnswerCounts) {
    _network.SetProbeTarget(_server.Url("/v6/analytics/session?device_key=secret"));
    EXPECT_EQ(_network.probeUrl(), _server.Url("/"));
    _network.Report(Finished(HttpNetworkSign::Unreachable));
    ASSERT_FALSE(_network.IsReachable());

    _network.Recheck();
    EXPECT_TRUE(_network.IsProbing());
    ASSERT_TRUE(FramesUntil(_network, [&] { return !_network.IsProbing(); }));

    EXPECT_TRUE(_network.IsReachable()) << "a 404 is an answer: the network works";
    const auto received = _server.Received();
    ASSERT_EQ(received.size(), 1u);
    for (const auto& request : received) {
        EXPECT_EQ(request.method, "HEAD");
        EXPECT_EQ(request.path, "/");
        EXPECT_TRUE(request.params.empty()) << "the probe carries nothing about the player";
    }
}

TEST_F(ReachabilityTest, AHostThatIsDownStillShowsThatTheNetworkWorks) {
    LocalPort closed(false);
    ASSERT_NE(closed.Port(), 0);
    _network.SetProbeTarget("http://127.0.0.1:" + std::to_string(closed.Port()) + "/v");
    _network.Report(Finished(HttpNetworkSign::Unreachable));
    _network.Recheck();
    ASSERT_TRUE(FramesUntil(_network, [&] { return !_network.IsProbing(); }));
    EXPECT_TRUE(_network.IsReachable()) << "the host refused the connection: the way there is open";
}

TEST_F(ReachabilityTest, AHeldProbeNeverHoldsAFrameAndTheAnswerStandsMeanwhile) {
    _holdProbes = true;
    _network.SetProbeTarget(_server.Url("/v"));
    _network.Report(Finished(HttpNetworkSign::Unreachable));
    _network.Update(kFrame);
    ASSERT_TRUE(FramesUntil(_network, [&] { return _server.ArrivedAtGate() == 1; }));

    // Each frame comes back while the host holds its answer; a waiting frame would see it done.
    for (int frame = 0; frame < 200; ++frame) {
        _network.Update(kFrame);
        _network.Recheck();
    }
    EXPECT_TRUE(_network.IsProbing());
    EXPECT_FALSE(_network.IsReachable());
    EXPECT_EQ(_server.ArrivedAtGate(), 1) << "a retry keeps the probe on its way instead of stacking more";

    _server.OpenGate();
    ASSERT_TRUE(FramesUntil(_network, [&] { return !_network.IsProbing(); }));
    EXPECT_TRUE(_network.IsReachable());
}

TEST_F(ReachabilityTest, WithoutAnInterfaceNothingIsSentAndTheReturnOfOneProbesAtOnce) {
    _interfaceUp = false;
    _network.Recheck();
    _network.SetProbeTarget(_server.Url("/v"));
    for (int frame = 0; frame < 10; ++frame) _network.Update(kFrame);
    _network.Recheck();
    EXPECT_FALSE(_network.IsProbing());
    EXPECT_FALSE(_network.IsReachable());

    _interfaceUp = true;
    // Interfaces are read once a second of frames; the probe follows their return at once.
    ASSERT_TRUE(FramesUntil(_network, [&] { return _server.Received().size() == 1; }));
    EXPECT_TRUE(_network.IsReachable());
}

TEST_F(ReachabilityTest, WhileTheLastRequestFoundNoRouteTheHostIsProbedAgainNowAndThen) {
    _network.SetProbeTarget(_server.Url("/v"));
    ASSERT_TRUE(
        FramesUntil(_network, [&] { return _server.Received().size() == 1 && !_network.IsProbing(); }));
    _network.Report(Finished(HttpNetworkSign::Unreachable));

    const int framesBeforeRetry = test::FramesFor(Reachability::kOfflineProbeSeconds, kFrame);
    for (int frame = 0; frame < framesBeforeRetry - 2; ++frame) _network.Update(kFrame);
    EXPECT_FALSE(_network.IsProbing());
    ASSERT_TRUE(FramesUntil(_network, [&] { return _network.IsReachable(); }));
    EXPECT_EQ(_server.Received().size(), 2u);
}

TEST(ReachabilityProbeUrl, IsTheOriginRootOfAnHttpOrHttpsAddress) {
    struct Case {
        const char* url;
        const char* probe;
    };
    for (const Case& c : {
             Case{"https://games-api.example.com/v6/", "https://games-api.example.com/"},
             Case{"HTTP://127.0.0.1:3000/v", "HTTP://127.0.0.1:3000/"},
             Case{"https://[::1]:8443?x=1", "https://[::1]:8443/"},
             Case{"http://host#frag", "http://host/"},
             Case{"https://user:password@host/v", ""},
             Case{"ftp://host/v", ""},
             Case{"file:///etc/passwd", ""},
             Case{"6/", ""},
             Case{"", ""},
             Case{"https://", ""},
         })
        EXPECT_EQ(Reachability::ProbeUrlFor(c.url), c.probe) << c.url;
}

TEST(HttpNetworkSign, AnyAnswerOrARefusalShowsTheNetworkWorks) {
    LocalHttpServer server;
    server.Routes().Get("/ok", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    server.Routes().Get("/broken",
                        [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
    ASSERT_TRUE(server.Start());
    LocalPort closed(false);
    struct Case {
        std::string url;
        HttpMethod method;
        HttpNetworkSign sign;
    };
    for (const Case& c : {
             Case{server.Url("/ok"), HttpMethod::Get, HttpNetworkSign::Reached},
             Case{server.Url("/ok"), HttpMethod::Head, HttpNetworkSign::Reached},
             Case{server.Url("/broken"), HttpMethod::Get, HttpNetworkSign::Reached},
             Case{server.Url("/missing"), HttpMethod::Head, HttpNetworkSign::Reached},
             Case{"http://127.0.0.1:" + std::to_string(closed.Port()) + "/", HttpMethod::Get,
                  HttpNetworkSign::Reached},
             Case{"http://[::1", HttpMethod::Get, HttpNetworkSign::Unknown},
         })
        EXPECT_EQ(SignOf(c.url, c.method), c.sign) << c.url;
}

TEST(HttpNetworkSign, EveryEndedTransferIsSeenByTheObserverReleasedOnesToo) {
    LocalPort closed(false);
    HttpClient client;
    std::vector<HttpNetworkSign> seen;
    client.SetFinishObserver([&](const HttpResult& result) { seen.push_back(result.network); });
    const std::string url = "http://127.0.0.1:" + std::to_string(closed.Port()) + "/";
    client.Release(client.Get(url));
    client.Get(url, {}, [](HttpRequestHandle, HttpResult&) {});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(seen, (std::vector<HttpNetworkSign>{HttpNetworkSign::Reached, HttpNetworkSign::Reached}));
}

TEST(NetworkWithoutInterfaces, ReadsAsUnreachableAndARequestFindsNoRoute) {
    // Each failed expectation of the child sets one bit of its exit code.
    const std::optional<int> failures = test::RunWithoutNetwork([] {
        int failed = 0;
        if (HasNetworkInterface()) failed |= 1;
        if (SignOf("http://127.0.0.1:9/") != HttpNetworkSign::Unreachable) failed |= 2;
        Reachability network;
        network.Update(kFrame);
        if (network.IsReachable()) failed |= 4;
        return failed;
    });
    if (!failures) GTEST_SKIP() << "this machine does not let the user make a network namespace (unshare)";
    ASSERT_NE(*failures, -1) << "the check died";
    EXPECT_EQ(*failures & 1, 0) << "an interface was found";
    EXPECT_EQ(*failures & 2, 0)
        << "a request to 127.0.0.1 without a loopback interface did not read as no route";
    EXPECT_EQ(*failures & 4, 0) << "the network read as reachable";
}
