// The browser page's entry: the game on the page's canvas, one frame of the frame loop per animation
// frame of the browser. The page's script (page.js) has by then filled the data folder from the
// browser's storage. Query words of the page's address pass as options (--seed K, --dt S); a test
// adds --manual, and then frames run only when it steps them (velquin_step), each as the loop
// would run it.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/velquin/FightLog.h"
#include "app/velquin/FrameLoop.h"
#include "app/velquin/GameSnapshot.h"
#include "app/velquin/GameStart.h"
#include "app/velquin/Options.h"
#include "app/web/OpenAlAudioBackend.h"
#include "app/web/StoreSync.h"
#include "app/web/WebFrontEnd.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/json/JsonWriter.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "sdk/LocalSdks.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kDataFolder = "/data";
constexpr const char* kContentFolder = "/content/Resources";
constexpr const char* kFontFile = "/fonts/DejaVuSans.ttf";

struct Page {
    engine::Engine engine;
    velquin::web::WebFrontEnd frontEnd;
    std::unique_ptr<velquin::FrameLoop> loop;
    std::unique_ptr<velquin::FightLog> fights;
    velquin::web::StoreSync store{kDataFolder};
    bool manual = false;
    std::string state;
    // A test's own requests through the page's HTTP client (velquin_http_get), with a small answer
    // limit; the last one's result is in the state.
    engine::HttpClient http{engine::HttpLimits{10000, 1, 30, 5, 1024}};
    engine::HttpRequestHandle request;
    std::optional<engine::HttpResult> response;
};

Page* page = nullptr;

void RunFrame() {
    page->loop->RunFrame();
    page->store.AfterFrame();
    page->http.Poll();
    if (!page->response) page->response = page->http.Take(page->request);
}

void WriteResponse(engine::JsonWriter& json) {
    json.Key("http");
    if (!page->response) {
        json.Null();
        return;
    }
    const engine::HttpResult& r = *page->response;
    json.BeginObject();
    json.Key("success");
    json.Bool(r.success);
    json.Key("status");
    json.Int(r.status);
    json.Key("body");
    json.String(r.body);
    json.Key("error");
    json.String(r.error);
    json.EndObject();
}

void OnAnimationFrame() {
    if (!page->manual) RunFrame();
}

bool Start(const std::vector<std::string>& args) {
    std::vector<std::string> rest;
    for (const std::string& arg : args) {
        if (arg == "--manual")
            page->manual = true;
        else
            rest.push_back(arg);
    }
    velquin::ParseResult parsed = velquin::ParseOptions(rest);
    if (!parsed.options) {
        engine::Log::Error("velquin: " + parsed.error);
        return false;
    }
    velquin::Options options = *parsed.options;
    options.dataDir = kDataFolder;
    options.contentDir = kContentFolder;
    if (!page->frontEnd.Init(page->engine, kCanvas, kFontFile)) {
        engine::Log::Error("velquin: the page cannot draw (" + page->frontEnd.error() + ")");
        return false;
    }
    page->engine.GetSystem<engine::AudioSystem>().SetBackend(
        std::make_unique<velquin::web::OpenAlAudioBackend>());
    if (!velquin::StartGame(page->engine, options)) return false;
    // A person answers the rate popup here; it waits for them.
    if (auto* sdks = page->engine.FindSystem<sdk::LocalSdks>()) sdks->localRatePopup().SetSettings({-1.0});
    page->fights = std::make_unique<velquin::FightLog>(page->engine, 0);
    page->fights->Attach();
    velquin::FrameLoopSettings settings;
    // A fixed step only when asked (a test's repeatable run); a person's page runs on the clock.
    settings.dt = options.dtGiven ? options.dt : 0.0f;
    page->loop = std::make_unique<velquin::FrameLoop>(page->engine, page->frontEnd, settings);
    return true;
}

}  // namespace

extern "C" {

// Steps `frames` frames at once, drawing only the last when `draw` (a test's fast-forward).
EMSCRIPTEN_KEEPALIVE void velquin_step(int frames, int draw) {
    if (!page || !page->loop) return;
    for (int i = 0; i < frames; ++i) {
        page->frontEnd.SetDrawing(draw != 0 && i + 1 == frames);
        RunFrame();
    }
    page->frontEnd.SetDrawing(true);
}

// The page's state for a test, as JSON: frames, frame times, the fight events, the boards and the
// level (GameSnapshot), whether the results are up, and whether the save is written back.
EMSCRIPTEN_KEEPALIVE const char* velquin_state() {
    if (!page || !page->loop) return "{}";
    const velquin::GameSnapshot snapshot = velquin::GameSnapshot::Read();
    const velquin::FrameTimes& times = page->loop->times();
    engine::JsonWriter json;
    json.BeginObject();
    json.Key("frames");
    json.Int(page->loop->frames());
    json.Key("engineFrame");
    json.Int(page->engine.time().frameCount());
    json.Key("frameMs");
    json.Double(times.frames > 0 ? times.total / static_cast<double>(times.frames) : 0.0);
    json.Key("drawMs");
    json.Double(times.frames > 0 ? times.drawing / static_cast<double>(times.frames) : 0.0);
    json.Key("timedFrames");
    json.Int(times.frames);
    json.Key("fightEvents");
    json.String(page->fights->events());
    json.Key("inResults");
    json.Bool(page->fights->inResults());
    json.Key("level");
    json.Int(snapshot.level);
    json.Key("mainBoard");
    json.String(snapshot.mainBoard);
    json.Key("equipmentBoard");
    json.String(snapshot.equipmentBoard);
    json.Key("saved");
    json.Bool(page->store.idle());
    WriteResponse(json);
    json.EndObject();
    page->state = json.Text();
    return page->state.c_str();
}

// Sends a GET through the page's HTTP client, as the service layer's requests go; its result shows in
// velquin_state once a frame has delivered it.
EMSCRIPTEN_KEEPALIVE void velquin_http_get(const char* url) {
    if (!page) return;
    page->response.reset();
    page->request = page->http.Get(url ? url : "");
}

// The page's script reports a finished write-back of the save.
EMSCRIPTEN_KEEPALIVE void velquin_store_synced(int ok) {
    if (page) page->store.Finished(ok != 0);
}

}  // extern "C"

int main(int argc, char** argv) {
    page = new Page();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!Start(args)) {
        EM_ASM({ Module.velquinFailed(); });
        return 1;
    }
    EM_ASM({ Module.velquinStarted(); });
    // The browser's animation frames drive the loop; main returns to the browser here.
    emscripten_set_main_loop(OnAnimationFrame, 0, false);
    return 0;
}
