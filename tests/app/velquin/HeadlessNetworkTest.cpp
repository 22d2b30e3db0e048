#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/velquin/HeadlessRunner.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "tests/support/TempDirectory.h"

using namespace velquin;

namespace {

// A games host that a start's probe finds no route to: the no-connection card comes up at home until
// its retry button sends the probe again, which gets through. Each answer comes
// `delayOf(request number)` milliseconds of wall time after its request.
class SlowHost : public engine::HttpTestTransport {
public:
    explicit SlowHost(int (*delayOf)(uint64_t)) : _delayOf(delayOf) {}

    void Start(uint64_t id, const engine::HttpRequest& request) override {
        const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(_delayOf(++_sent));
        const bool probe = request.method == engine::HttpMethod::Head;
        _pending[id] = {due, probe && ++_probes % 2 == 1};
    }

    std::optional<engine::HttpResult> Answer(uint64_t id) override {
        const auto it = _pending.find(id);
        if (it == _pending.end() || std::chrono::steady_clock::now() < it->second.due) return std::nullopt;
        engine::HttpResult result;
        if (it->second.noRoute) {
            result.error = "no route to host";
            result.network = engine::HttpNetworkSign::Unreachable;
        } else {
            result.success = true;
            result.status = 200;
            result.body = "{}";
            result.network = engine::HttpNetworkSign::Reached;
        }
        _pending.erase(it);
        return result;
    }

    uint64_t sent() const { return _sent; }

private:
    struct Pending {
        std::chrono::steady_clock::time_point due;
        bool noRoute = false;
    };
    int (*_delayOf)(uint64_t);
    uint64_t _sent = 0;
    uint64_t _probes = 0;
    std::map<uint64_t, Pending> _pending;
};

struct Played {
    HeadlessOutcome outcome;
    uint64_t requests = 0;
    bool cardShown = false;
};

// The shipped main scene played by the bot, its games host behind the transport.
Played PlayAgainst(const std::filesystem::path& overlay, int (*delayOf)(uint64_t)) {
    engine::LogCapture log;
    auto host = std::make_shared<SlowHost>(delayOf);
    engine::HttpClient::SetTestTransport(host);
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.levels = 2;
    o.seed = 31;
    o.seedGiven = true;
    o.overlays = {overlay.string()};
    Played p;
    p.outcome = RunHeadlessOnce(o);
    engine::HttpClient::SetTestTransport(nullptr);
    p.requests = host->sent();
    p.cardShown = log.Contains("the no-connection card is shown");
    return p;
}

int NoDelay(uint64_t) {
    return 0;
}

// From a few to 60 ms, in no order: under load the answers of a real host come like this.
int Uneven(uint64_t n) {
    return static_cast<int>((n * 37 + 11) % 61);
}

TEST(HeadlessNetwork, AnswersLateInWallTimePlayTheSameAsAnswersAtOnce) {
    engine::test::TempDirectory dir;
    std::filesystem::create_directories(dir.Path() / "GameUtils");
    std::ofstream(dir.Path() / "GameUtils/RequestSettings.json")
        << R"({"URL_PROD": "https://games.example/v", "URL_DEV": "https://games.example/v"})";

    const Played quick = PlayAgainst(dir.Path(), NoDelay);
    const Played slow = PlayAgainst(dir.Path(), Uneven);

    ASSERT_TRUE(quick.outcome.started);
    ASSERT_TRUE(slow.outcome.started);
    // The host's answers reached the game: the card came, the bot tapped retry and played on.
    EXPECT_GT(quick.requests, 3u);
    EXPECT_TRUE(quick.cardShown);
    EXPECT_EQ(quick.outcome.run.levelsWon, 2) << quick.outcome.run.stop;
    EXPECT_EQ(slow.requests, quick.requests);
    EXPECT_EQ(slow.cardShown, quick.cardShown);
    EXPECT_EQ(slow.outcome.frames, quick.outcome.frames);
    EXPECT_EQ(slow.outcome.run.stop, quick.outcome.run.stop);
    EXPECT_EQ(slow.outcome.storeHash, quick.outcome.storeHash) << quick.outcome.store << "\n---\n"
                                                               << slow.outcome.store;
    EXPECT_EQ(slow.outcome.fightHash, quick.outcome.fightHash) << quick.outcome.fightEvents << "\n---\n"
                                                               << slow.outcome.fightEvents;
}

}  // namespace
