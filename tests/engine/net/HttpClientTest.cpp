#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/QueryString.h"
#include "tests/engine/net/LocalPort.h"
#include "tests/engine/net/SelfSignedCertificate.h"
#include "tests/support/LocalHttpServer.h"

using namespace engine;

namespace {

using test::LocalHttpServer;
using test::LocalPort;
using test::ReceivedRequest;

// The size-limit test sets no limits of its own, so this has to match the client's default maximum
// body size.
constexpr size_t kMiB = 1024 * 1024;

// Polls until the condition holds. The deadline only keeps a broken client from hanging the suite.
template <class Condition>
bool PollUntil(HttpClient& client, Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the first Poll, so one that already holds returns without
    // touching the client.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Requests progress through this call, so merely sleeping until the condition holds would
        // time out.
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Routes go in before Start, so no request can arrive ahead of its handler.
        AddRoutes(_server.Routes());
        ASSERT_TRUE(_server.Start());
    }

    // The handlers run on the server's threads, not on the test's. Only the two /echo routes
    // record requests, so tests that look at Received() must use those.
    void AddRoutes(httplib::Server& routes) {
        routes.Get("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            _server.Record(request);
            response.set_content("ok", "text/plain");
        });
        routes.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            _server.Record(request);
            response.set_content(request.body, "application/octet-stream");
        });
        routes.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_content("status body", "text/plain");
        });
        // Sends nothing until the test opens the gate, which makes a slow server without relying
        // on timing.
        routes.Get("/held", [this](const httplib::Request&, httplib::Response& response) {
            _server.WaitAtGate();
            response.set_content("late", "text/plain");
        });
        routes.Get("/big", [](const httplib::Request& request, httplib::Response& response) {
            const size_t size = std::stoul(request.get_param_value("size"));
            if (request.get_param_value("chunked") != "1") {
                // set_content announces the length, so the client can learn the size before the
                // body arrives.
                response.set_content(std::string(size, 'x'), "application/octet-stream");
                return;
            }
            // No length announced: only the receiving side can notice the answer is too big.
            response.set_chunked_content_provider(
                "application/octet-stream",
                [size, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                    // The server calls this provider repeatedly, and sent keeps the progress
                    // between calls. For 1 MiB + 1 byte it writes 16 full chunks and then a single
                    // byte.
                    const size_t chunk = std::min<size_t>(64 * 1024, size - sent);
                    // A failed write means that the client has hung up, as it may once the limit
                    // is passed; returning false ends the answer.
                    if (chunk > 0 && !sink.write(std::string(chunk, 'x').data(), chunk)) return false;
                    sent += chunk;
                    if (sent == size) sink.done();
                    return true;
                });
        });
        routes.Get("/redirect", [](const httplib::Request& request, httplib::Response& response) {
            response.set_redirect(request.get_param_value("to"));
        });
        // /hop/N answers with N redirects before the final body: /hop/2 leads to /hop/1, then to
        // /hop/0.
        routes.Get(R"(/hop/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
            const int left = std::stoi(request.matches[1]);
            if (left == 0) {
                response.set_content("arrived", "text/plain");
                return;
            }
            response.set_redirect(_server.Url("/hop/" + std::to_string(left - 1)));
        });
    }

    template <class Condition>
    bool PollUntil(Condition condition) {
        return ::PollUntil(_client, condition);
    }

    // Waits for the end and then takes the result, which frees the handle, so callers can't use it
    // afterwards. On a timeout Take yields nothing, and a default HttpResult lets the caller's
    // checks fail without a crash.
    HttpResult SendAndWait(HttpRequestHandle handle) {
        EXPECT_TRUE(PollUntil([&] { return _client.IsDone(handle); }));
        return _client.Take(handle).value_or(HttpResult{});
    }

    HttpResult GetAndWait(const std::string& url) { return SendAndWait(_client.Get(url)); }

    LocalHttpServer _server;
    HttpClient _client;
};

TEST_F(HttpClientTest, GetCarriesEncodedQueryAndHeadersToTheServer) {
    // The values hold characters with a meaning in URLs. Unescaped, the & would start another
    // parameter and the # would cut off the rest, which the count of three below would reveal.
    const std::string url = QueryString()
                                .Add("game_key", "a b&c=d")
                                .Add("sample", "é/?#")
                                .Add("n", 2)
                                .AppendTo(_server.Url("/echo"));
    const HttpRequestHandle handle =
        _client.Get(url, {{"X-Token", "t0k en"}, {"Accept", "application/json"}});

    const HttpResult result = SendAndWait(handle);

    EXPECT_TRUE(result.done);
    EXPECT_TRUE(result.success) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "ok");
    EXPECT_EQ(result.error, "");
    const std::vector<ReceivedRequest> received = _server.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].path, "/echo");
    EXPECT_EQ(received[0].params.size(), 3u);
    EXPECT_EQ(received[0].Param("game_key"), "a b&c=d");
    EXPECT_EQ(received[0].Param("sample"), "é/?#");
    EXPECT_EQ(received[0].Param("n"), "2");
    EXPECT_EQ(received[0].Header("X-Token"), "t0k en");
    EXPECT_EQ(received[0].Header("Accept"), "application/json");
    EXPECT_FALSE(_client.IsValid(handle));
}

TEST_F(HttpClientTest, PostDeliversBodyAndContentTypeByteForByte) {
    std::string body = "{\"name\":\"Véloce\",\"n\":1}";
    // The zero byte in the middle exposes code that treats the body as a C string and would drop
    // the tail.
    body.push_back('\0');
    body += "tail";
    std::optional<HttpResult> delivered;
    std::thread::id callbackThread;
    const HttpRequestHandle handle =
        _client.Post(_server.Url("/echo"), body, {{"Content-Type", "application/json"}},
                     [&](HttpRequestHandle inside, HttpResult& result) {
                         // The handle is already dead when the callback runs, so the result must
                         // be used or moved out of the reference here.
                         EXPECT_FALSE(_client.IsValid(inside));
                         callbackThread = std::this_thread::get_id();
                         delivered = std::move(result);
                     });
    // Nothing may be delivered before the first Poll, even if the server has already answered.
    EXPECT_FALSE(delivered.has_value());

    ASSERT_TRUE(PollUntil([&] { return delivered.has_value(); }));

    // Callbacks run on the thread that polls, so they need no locking against it.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(delivered->success) << delivered->error;
    EXPECT_EQ(delivered->body, body);
    EXPECT_FALSE(_client.IsValid(handle));
    const std::vector<ReceivedRequest> received = _server.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, body);
    EXPECT_EQ(received[0].Header("Content-Type"), "application/json");
}

TEST_F(HttpClientTest, StatusOutsideTwoHundredsIsAFailureWithItsCode) {
    struct Case {
        int status;
        bool success;
    };
    // 299 and 300 are the two sides of the upper bound. The 300 answer carries no Location, so
    // there is nothing to follow and it stays the final result.
    for (const Case& c : {Case{200, true}, Case{201, true}, Case{299, true}, Case{300, false},
                          Case{404, false}, Case{500, false}, Case{503, false}}) {
        SCOPED_TRACE(c.status);
        const HttpResult result = GetAndWait(_server.Url("/status/" + std::to_string(c.status)));
        EXPECT_TRUE(result.done);
        EXPECT_EQ(result.success, c.success);
        EXPECT_EQ(result.status, c.status);
        // A bad status still keeps the server's body, unlike an answer over the size limit, whose
        // body is dropped.
        EXPECT_EQ(result.body, "status body");
        EXPECT_EQ(result.error.empty(), c.success) << result.error;
    }
}

TEST_F(HttpClientTest, UnreachablePortFailsWithAnErrorText) {
    LocalPort port(false);
    ASSERT_NE(port.Port(), 0);

    const HttpResult result = GetAndWait("http://127.0.0.1:" + std::to_string(port.Port()) + "/echo");

    EXPECT_TRUE(result.done);
    EXPECT_FALSE(result.success);
    // Status 0 means that no HTTP answer came, which sets this apart from a failure such as 404.
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.error.empty());
}

TEST_F(HttpClientTest, SlowServerDoesNotHoldUpPollOrOtherRequests) {
    const HttpRequestHandle slow = _client.Get(_server.Url("/held"));
    // Without this wait the polls below might run before the request reached the server and prove
    // nothing about a held answer.
    ASSERT_TRUE(PollUntil([&] { return _server.ArrivedAtGate() == 1; }));

    // Each Poll must come back while the answer is still held; a waiting Poll would see it done.
    int polls = 0;
    while (polls < 200 && !_client.IsDone(slow)) {
        _client.Poll();
        ++polls;
    }
    EXPECT_EQ(polls, 200);
    EXPECT_FALSE(_client.IsDone(slow));

    // This finishes while the first request is still at the gate, so the two must run side by
    // side.
    const HttpResult fast = GetAndWait(_server.Url("/echo"));
    EXPECT_TRUE(fast.success) << fast.error;
    EXPECT_FALSE(_client.IsDone(slow));

    _server.OpenGate();
    const HttpResult late = SendAndWait(slow);
    EXPECT_TRUE(late.success) << late.error;
    EXPECT_EQ(late.body, "late");
}

TEST_F(HttpClientTest, AnswerStalledBelowTheLowSpeedLimitIsAborted) {
    HttpLimits limits;
    // The gate stays shut, so the server sends no byte and only this limit can end the request
    // before PollUntil's ten seconds run out.
    limits.lowSpeedSeconds = 1;
    _client.SetLimits(limits);

    const HttpResult result = GetAndWait(_server.Url("/held"));

    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.error.empty());
}

TEST_F(HttpClientTest, AnswerOverTheSizeLimitFails) {
    struct Case {
        size_t size;
        bool chunked;
        bool success;
    };
    // Exactly 1 MiB passes and one byte more fails, both with and without an announced length,
    // because the client notices the excess in different ways.
    for (const Case& c : {Case{kMiB, true, true}, Case{kMiB + 1, true, false}, Case{4 * kMiB, true, false},
                          Case{kMiB, false, true}, Case{kMiB + 1, false, false}}) {
        SCOPED_TRACE(std::to_string(c.size) + (c.chunked ? " chunked" : " with length"));
        const std::string url = QueryString()
                                    .Add("size", static_cast<long long>(c.size))
                                    .Add("chunked", c.chunked ? 1 : 0)
                                    .AppendTo(_server.Url("/big"));
        const HttpResult result = GetAndWait(url);
        EXPECT_EQ(result.success, c.success) << result.error;
        EXPECT_EQ(result.body.size(), c.success ? c.size : 0u);
        EXPECT_EQ(result.error.empty(), c.success);
    }
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFollowed) {
    // It listens so that a scheme refused outright can be told from one that was tried and failed:
    // the latter would leave a connection in the queue.
    LocalPort port(true);
    ASSERT_NE(port.Port(), 0);
    const std::string other = "127.0.0.1:" + std::to_string(port.Port()) + "/";
    auto redirectTo = [&](const std::string& target) {
        // Encoding keeps the target's own colons and slashes inside the single "to" parameter.
        return QueryString().Add("to", target).AppendTo(_server.Url("/redirect"));
    };
    struct Case {
        std::string url;
        bool success;
    };
    // The last case is the control: it shows that redirects do work, so the failures above it come
    // from the scheme.
    const Case cases[] = {
        {"file:///etc/passwd", false},
        {"ftp://" + other, false},
        {redirectTo("file:///etc/passwd"), false},
        {redirectTo("ftp://" + other), false},
        {redirectTo("gopher://" + other), false},
        {redirectTo("dict://" + other), false},
        {redirectTo(_server.Url("/echo")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const HttpResult result = GetAndWait(c.url);
        EXPECT_EQ(result.success, c.success) << result.error;
        EXPECT_EQ(result.error.empty(), c.success);
        EXPECT_EQ(result.body, c.success ? "ok" : "");
        EXPECT_FALSE(port.SomeoneConnected());
    }
}

TEST_F(HttpClientTest, RedirectsBeyondTheLimitFail) {
    HttpLimits limits;
    limits.maxRedirects = 2;
    _client.SetLimits(limits);

    // Two redirects just meet the limit; /hop/3 needs a third.
    const HttpResult within = GetAndWait(_server.Url("/hop/2"));
    const HttpResult beyond = GetAndWait(_server.Url("/hop/3"));

    EXPECT_TRUE(within.success) << within.error;
    EXPECT_EQ(within.body, "arrived");
    EXPECT_FALSE(beyond.success);
    EXPECT_FALSE(beyond.error.empty());
}

TEST_F(HttpClientTest, HeaderThatWouldInjectLinesIsRefusedBeforeSending) {
    // Covers a line break in the value, with and without a carriage return, one in the name, a
    // colon in the name and an empty name.
    const HttpHeader unsafe[] = {{"X-A", "1\r\nX-Evil: 2"},
                                 {"X-A", "1\nX-Evil: 2"},
                                 {"X-A\r\nX-Evil", "2"},
                                 {"X-A: 1", "2"},
                                 {"", "2"}};
    for (const HttpHeader& header : unsafe) {
        SCOPED_TRACE(header.name + " / " + header.value);
        int calls = 0;
        HttpResult failure;
        _client.Get(_server.Url("/echo"), {header}, [&](HttpRequestHandle, HttpResult& result) {
            ++calls;
            failure = result;
        });
        EXPECT_EQ(calls, 0);  // reported from Poll, never from inside Send

        // One Poll is enough, since the failure needs no network traffic.
        _client.Poll();

        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(failure.success);
        EXPECT_FALSE(failure.error.empty());
    }
    EXPECT_TRUE(_server.Received().empty());
}

// No resolver is asked about a host under ".invalid": the request fails from the next Poll, as any
// request that cannot start, and nothing reaches a server. A client that sent nothing else never
// set libcurl up, and still delivers the failure.
TEST(HttpClientInvalidHostTest, FailsAtOnceWithoutALookUp) {
    HttpClient client;
    int calls = 0;
    HttpResult failure;
    client.Post("https://games-api.velquin.invalid/v6/session", "{}", {},
                [&](HttpRequestHandle, HttpResult& result) {
                    ++calls;
                    failure = result;
                });
    const HttpRequestHandle waiting = client.Get("http://Host.INVALID./x");
    EXPECT_EQ(client.RunningCount(), 0u) << "no transfer was started";
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(client.IsDone(waiting));

    client.Poll();

    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(failure.success);
    EXPECT_NE(failure.error.find("never resolves"), std::string::npos) << failure.error;
    EXPECT_EQ(failure.network, HttpNetworkSign::Unknown) << "says nothing about the network";
    const std::optional<HttpResult> taken = client.Take(waiting);
    ASSERT_TRUE(taken);
    EXPECT_FALSE(taken->success);
    EXPECT_NE(taken->error.find("Host.INVALID."), std::string::npos) << taken->error;
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
    int calls = 0;
    const HttpRequestHandle handle =
        _client.Get(_server.Url("/held"), {}, [&](HttpRequestHandle, HttpResult&) { ++calls; });
    // Makes sure that the cancel hits a request the server is already working on, not one still
    // waiting to be sent.
    ASSERT_TRUE(PollUntil([&] { return _server.ArrivedAtGate() == 1; }));

    EXPECT_TRUE(_client.Cancel(handle));

    EXPECT_FALSE(_client.IsValid(handle));
    EXPECT_EQ(_client.Result(handle), nullptr);
    EXPECT_EQ(_client.RunningCount(), 0u);
    // The first Cancel freed the handle, so a second finds nothing and returns false.
    EXPECT_FALSE(_client.Cancel(handle));
    _server.OpenGate();
    // Completing another request polls the client many times after the gate opens, giving a
    // wrongly kept callback the chance to fire.
    const HttpResult after = GetAndWait(_server.Url("/held"));
    EXPECT_TRUE(after.success) << after.error;
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, ReleasedRunningRequestIsDroppedWhenItEnds) {
    int calls = 0;
    const HttpRequestHandle handle =
        _client.Get(_server.Url("/held"), {}, [&](HttpRequestHandle, HttpResult&) { ++calls; });

    EXPECT_TRUE(_client.Release(handle));

    EXPECT_FALSE(_client.IsValid(handle));
    // Unlike Cancel, Release gives up only the handle; the transfer keeps running and counts until
    // the server answers.
    EXPECT_EQ(_client.RunningCount(), 1u);
    ASSERT_TRUE(PollUntil([&] { return _server.ArrivedAtGate() == 1; }));
    _server.OpenGate();
    ASSERT_TRUE(PollUntil([&] { return _client.RunningCount() == 0; }));
    // One more Poll after the count reached 0 would catch a callback delivered late.
    _client.Poll();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, HandleOfAFreedRequestStaysInvalidWhenItsSlotIsReused) {
    const HttpRequestHandle first = _client.Get(_server.Url("/echo"));
    // Taking the result frees the slot, which the next request then reuses.
    ASSERT_TRUE(SendAndWait(first).success);

    const HttpRequestHandle second = _client.Get(_server.Url("/echo"));

    EXPECT_EQ(second.index, first.index);
    // The index repeats, so the generation alone tells the old handle from the new one. Without
    // it, first would reach the second request's result.
    EXPECT_NE(second.generation, first.generation);
    EXPECT_FALSE(_client.IsValid(first));
    EXPECT_EQ(_client.Result(first), nullptr);
    EXPECT_FALSE(_client.Take(first).has_value());
    EXPECT_FALSE(_client.Release(first));
    EXPECT_FALSE(_client.Cancel(first));
    EXPECT_TRUE(_client.IsValid(second));
    EXPECT_FALSE(_client.IsValid(HttpRequestHandle{}));
}

TEST_F(HttpClientTest, ResultWaitsInItsHandleUntilTaken) {
    const HttpRequestHandle handle = _client.Get(_server.Url("/echo"));
    ASSERT_NE(_client.Result(handle), nullptr);
    EXPECT_FALSE(_client.Result(handle)->done);
    // Taking too early returns nothing and leaves the request intact, as the rest of the test
    // relies on.
    EXPECT_FALSE(_client.Take(handle).has_value());

    ASSERT_TRUE(PollUntil([&] { return _client.IsDone(handle); }));
    // Further polling must not discard a finished result that nobody has taken yet.
    _client.Poll();

    ASSERT_NE(_client.Result(handle), nullptr);
    EXPECT_EQ(_client.Result(handle)->body, "ok");
    EXPECT_EQ(_client.Take(handle).value_or(HttpResult{}).body, "ok");
    EXPECT_FALSE(_client.IsValid(handle));
}

TEST_F(HttpClientTest, CallbackCanSendTheNextRequest) {
    std::vector<std::string> bodies;
    _client.Get(_server.Url("/echo"), {}, [&](HttpRequestHandle, HttpResult& first) {
        bodies.push_back(first.body);
        // Sent from inside Poll, while the client is still delivering the first result, so adding
        // a request at that point must not upset its bookkeeping.
        _client.Post(_server.Url("/echo"), "second", {},
                     [&](HttpRequestHandle, HttpResult& second) { bodies.push_back(second.body); });
    });

    ASSERT_TRUE(PollUntil([&] { return bodies.size() == 2; }));

    EXPECT_EQ(bodies, (std::vector<std::string>{"ok", "second"}));
    EXPECT_EQ(_client.RunningCount(), 0u);
}

TEST_F(HttpClientTest, DestroyingTheClientWithRequestsInFlightCallsNothingBack) {
    // Declared outside the inner scope, so the count outlives the client and would also include
    // calls made by its destructor.
    int calls = 0;
    {
        HttpClient client;
        client.Get(_server.Url("/held"), {}, [&](HttpRequestHandle, HttpResult&) { ++calls; });
        client.Get(_server.Url("/echo"), {}, [&](HttpRequestHandle, HttpResult&) { ++calls; });
        client.Poll();
    }
    EXPECT_EQ(calls, 0);
}

TEST(HttpClientTlsTest, ServerWithAnUntrustedCertificateIsRefused) {
    test::SelfSignedCertificate certificate;
    ASSERT_TRUE(certificate.IsValid());
    // The certificate is signed by its own key and not by an authority the client knows, so the
    // handshake has to fail.
    auto tls = std::make_unique<httplib::SSLServer>(certificate.Certificate(), certificate.Key());
    ASSERT_TRUE(tls->is_valid());
    LocalHttpServer server(std::move(tls), "https");
    server.Routes().Get("/echo", [&](const httplib::Request& request, httplib::Response& response) {
        server.Record(request);
        response.set_content("ok", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpClient client;

    const HttpRequestHandle handle = client.Get(server.Url("/echo"));
    ASSERT_TRUE(PollUntil(client, [&] { return client.IsDone(handle); }));

    // Read in place without Take, so the result still belongs to the client and the handle stays
    // valid.
    const HttpResult* result = client.Result(handle);
    EXPECT_FALSE(result->success);
    EXPECT_EQ(result->status, 0);
    EXPECT_FALSE(result->error.empty());
    // Refusal comes during the handshake, before the request with its path and headers is sent.
    EXPECT_TRUE(server.Received().empty());
}

}  // namespace

// Paced, an answer reaches the caller on its frame (the Nth Poll after its Send) and never before,
// in the order the requests were sent, whatever order and time their transfers ended in.
TEST_F(HttpClientTest, PacedAnswersComeOnTheirFrameInSendingOrder) {
    HttpPacing pacing;
    pacing.frames = 2;
    _client.SetPacing(pacing);
    std::vector<std::string> observed, delivered;
    _client.SetFinishObserver([&](const HttpResult& result) { observed.push_back(result.body); });
    const auto note = [&](HttpRequestHandle, HttpResult& result) { delivered.push_back(result.body); };
    _client.Get(_server.Url("/held"), {}, note);
    const HttpRequestHandle fast = _client.Get(_server.Url("/echo"));
    const HttpRequestHandle released = _client.Get(_server.Url("/echo"));
    EXPECT_TRUE(_client.Release(released));

    // However long the first frame takes, the fast answers, long in, stay out of sight.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (_server.Received().size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    _client.Poll();
    EXPECT_FALSE(_client.IsDone(fast));
    EXPECT_FALSE(_client.Result(fast)->done);
    EXPECT_FALSE(_client.Take(fast).has_value());
    EXPECT_TRUE(observed.empty());
    EXPECT_TRUE(delivered.empty());

    // The second frame waits for the held answer, then hands over all three in their sending order.
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        _server.OpenGate();
    });
    _client.Poll();
    opener.join();
    EXPECT_EQ(observed, (std::vector<std::string>{"late", "ok", "ok"}));
    EXPECT_EQ(delivered, (std::vector<std::string>{"late"}));
    ASSERT_TRUE(_client.IsDone(fast));
    EXPECT_EQ(_client.Take(fast)->body, "ok");
    EXPECT_FALSE(_client.IsValid(released));
}

TEST_F(HttpClientTest, PacedRequestWithoutAnAnswerInTimeFailsOnItsFrame) {
    LocalPort silent(true);
    HttpPacing pacing;
    pacing.frames = 1;
    pacing.maxWaitSeconds = 0.2;
    _client.SetPacing(pacing);
    const HttpRequestHandle handle = _client.Get("http://127.0.0.1:" + std::to_string(silent.Port()) + "/");

    _client.Poll();

    ASSERT_TRUE(_client.IsDone(handle));
    const HttpResult result = *_client.Take(handle);
    EXPECT_FALSE(result.success);
    EXPECT_NE(result.error.find("no answer within"), std::string::npos) << result.error;
    EXPECT_EQ(_client.RunningCount(), 0u);
}

// The stand-in network of the game's tests: answers come from it, and a cancelled one never calls back.
TEST(HttpClientTestTransportTest, AnswersInsteadOfTheNetwork) {
    struct Echo : HttpTestTransport {
        std::vector<std::string> urls;
        std::map<uint64_t, int> polls;
        void Start(uint64_t id, const HttpRequest& request) override {
            urls.push_back(request.url);
            polls[id] = 0;
        }
        std::optional<HttpResult> Answer(uint64_t id) override {
            if (++polls[id] < 3) return std::nullopt;
            HttpResult r;
            r.success = true;
            r.status = 200;
            r.body = "answer " + std::to_string(id);
            return r;
        }
    };
    auto echo = std::make_shared<Echo>();
    HttpClient::SetTestTransport(echo);
    HttpClient client;
    int calls = 0;
    const HttpRequestHandle kept = client.Get("http://games.example/a");
    const HttpRequestHandle cancelled =
        client.Get("http://games.example/b", {}, [&](HttpRequestHandle, HttpResult&) { ++calls; });
    EXPECT_TRUE(client.Cancel(cancelled));
    for (int i = 0; i < 2; ++i) client.Poll();
    EXPECT_FALSE(client.IsDone(kept));
    client.Poll();
    HttpClient::SetTestTransport(nullptr);
    ASSERT_TRUE(client.IsDone(kept));
    EXPECT_EQ(client.Take(kept)->body.rfind("answer ", 0), 0u);
    EXPECT_EQ(echo->urls, (std::vector<std::string>{"http://games.example/a", "http://games.example/b"}));
    EXPECT_EQ(calls, 0);
}
