// The browser page's test: serves build-web/page on 127.0.0.1, opens it in Debian's headless
// Chromium at 360 x 780 with touch, plays the first-launch road (the headless road's script) as
// touch events, each before the frame the script names, and checks what a player would see: the
// first item reaches the hand slot, the fight is won, the results show, home shows the rewards, the
// pictures of home and of the fight are not blank and show the dinosaur in its colour, a reload
// finds the boards and the level as they were left, the console shows no error, and offline the
// game goes on. It prints the
// page's load time to the first frame and its frame times at home and in the fight.
//
// node tests/web/page-test.mjs PAGE_DIR ROAD_FILE OUT_DIR
import { execFileSync } from "node:child_process";
import { readFileSync, mkdirSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize } from "node:path";
import { chromium } from "playwright-core";

const [pageDir, roadFile, outDir] = process.argv.slice(2);
if (!pageDir || !roadFile || !outDir) {
  console.error("usage: node page-test.mjs PAGE_DIR ROAD_FILE OUT_DIR");
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

const VIEW = { width: 360, height: 780 };
// The road's frame time and seed, as the headless road runs it.
const SEED = 11;
const DT = "0.016666668";
// The dinosaur's colour (content/Resources/Combat/Player/Materials/TypeAverage.json).
const DINOSAUR = JSON.parse(
  readFileSync(new URL("../../content/Resources/Combat/Player/Materials/TypeAverage.json", import.meta.url)),
).fields.color;
// Frames of the fight stepped one per animation frame, drawn, for its frame time.
const FIGHT_TIMED_FRAMES = 240;
const HOME_TIMED_FRAMES = 120;

const results = [];
function check(name, ok, detail = "") {
  results.push({ name, ok });
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? " (" + detail + ")" : ""}`);
}

// --- the page's server: loopback only, the page's folder only
const types = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
  const file = join(pageDir, path === "/" ? "index.html" : path);
  try {
    const body = readFileSync(file);
    response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" });
    response.end(body);
  } catch {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// --- the road: "frame pointer down|move|up x y" lines in the engine's reference screen pixels
// (1248 x 2688, origin bottom-left)
const road = readFileSync(roadFile, "utf8")
  .split("\n")
  .map((line) => line.trim())
  .filter((line) => line && !line.startsWith("#"))
  .map((line) => {
    const [frame, device, action, x, y] = line.split(/\s+/);
    return { frame: Number(frame), device, action, x: Number(x), y: Number(y) };
  })
  .filter((e) => e.device === "pointer");
const lastFrame = road[road.length - 1].frame;

const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const browser = await chromium.launch({
  executablePath,
  headless: true,
  args: ["--headless=new", "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox"],
});
const context = await browser.newContext({ viewport: VIEW, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
// The page's server is all there is: the service layer's requests (the reachability probe, the
// analytics session) are answered here with an empty JSON document, and each is kept.
// The test's own host answers the game's HTTP client: a short answer, a missing page, and an answer
// past the client's limit.
const PROBE = "https://probe.velquin.test";
const probeAnswers = {
  "/ok": { status: 200, body: "hello" },
  "/missing": { status: 404, body: "nope" },
  "/big": { status: 200, body: "x".repeat(4096) },
};
const serviceRequests = [];
let offlineNow = false;
await context.route((url) => !url.href.startsWith(origin), (route) => {
  // Routed requests skip the browser's offline switch: offline, they fail as the network would.
  if (offlineNow) return route.abort("internetdisconnected");
  const url = new URL(route.request().url());
  serviceRequests.push(`${route.request().method()} ${url.href} ${route.request().postData() || ""}`);
  const answer = url.origin === PROBE ? probeAnswers[url.pathname] : null;
  if (answer) return route.fulfill({ status: answer.status, contentType: "text/plain", body: answer.body });
  route.fulfill({ status: 200, contentType: "application/json", body: "{}" });
});
const page = await context.newPage();
const consoleErrors = [];
// Everything the page says, kept beside the pictures.
const consoleLines = [];
page.on("console", (message) => {
  consoleLines.push(`${message.type()}: ${message.text()}`);
  if (message.type() === "error") consoleErrors.push(message.text());
});
page.on("pageerror", (error) => consoleErrors.push(String(error)));
const touch = await context.newCDPSession(page);

async function open() {
  const started = Date.now();
  await page.goto(`${origin}/index.html?seed=${SEED}&dt=${DT}&manual`);
  await page.waitForFunction(() => window.Module && (Module.velquinFirstFrameAt || Module.velquinFailedAt), null, {
    timeout: 120000,
  });
  const loaded = await page.evaluate(() => ({
    firstFrame: Module.velquinFirstFrameAt,
    failed: !!Module.velquinFailedAt,
  }));
  return { ...loaded, wall: Date.now() - started };
}

const state = () => page.evaluate(() => Module.velquin.state());
const step = (frames, draw) => page.evaluate(([n, d]) => Module.velquin.step(n, d), [frames, draw]);

// Steps one drawn frame per animation frame, `count` times: the game's own time a frame (the frame
// loop's), the time until the software renderer has drawn it, and the browser's interval between
// animation frames, in milliseconds.
async function timedFrames(count) {
  return page.evaluate(async (n) => {
    const before = Module.velquin.state();
    const gl = Module.canvas.getContext("webgl2");
    const gaps = [];
    const finished = [];
    let last = await new Promise((r) => requestAnimationFrame(r));
    for (let i = 0; i < n; ++i) {
      const start = performance.now();
      Module.velquin.step(1, true);
      // Waits for the software renderer to draw the frame: the whole cost of a frame.
      gl.finish();
      finished.push(performance.now() - start);
      const now = await new Promise((r) => requestAnimationFrame(r));
      gaps.push(now - last);
      last = now;
    }
    const after = Module.velquin.state();
    gaps.sort((a, b) => a - b);
    const frames = after.timedFrames - before.timedFrames;
    return {
      stepMs: (after.frameMs * after.timedFrames - before.frameMs * before.timedFrames) / frames,
      finishedMs: finished.reduce((a, b) => a + b, 0) / finished.length,
      intervalMs: gaps.reduce((a, b) => a + b, 0) / gaps.length,
      medianIntervalMs: gaps[Math.floor(gaps.length / 2)],
    };
  }, count);
}

// Draws the frame and reads the canvas back in the same task: how much of it is not one colour,
// and how many of its pixels are the dinosaur's colour under the scene's light (the colour scaled
// by a light between a half and one and a third, within a few levels).
async function picture(name) {
  const stats = await page.evaluate((hex) => {
    Module.velquin.step(1, true);
    const canvas = Module.canvas;
    const copy = document.createElement("canvas");
    copy.width = canvas.width;
    copy.height = canvas.height;
    const g = copy.getContext("2d");
    g.drawImage(canvas, 0, 0);
    const data = g.getImageData(0, 0, copy.width, copy.height).data;
    const c = [1, 3, 5].map((i) => parseInt(hex.substr(i, 2), 16));
    const cc = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    const counts = new Map();
    let dinosaur = 0;
    for (let i = 0; i < data.length; i += 4) {
      const p = [data[i], data[i + 1], data[i + 2]];
      const key = (p[0] >> 3) * 1024 + (p[1] >> 3) * 32 + (p[2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
      const k = (p[0] * c[0] + p[1] * c[1] + p[2] * c[2]) / cc;
      if (k < 0.5 || k > 1.35) continue;
      const d = Math.hypot(p[0] - k * c[0], p[1] - k * c[1], p[2] - k * c[2]);
      if (d < 6) ++dinosaur;
    }
    const pixels = data.length / 4;
    const top = Math.max(...counts.values());
    return { pixels, colours: counts.size, commonest: top / pixels, dinosaur: dinosaur / pixels };
  }, DINOSAUR);
  await page.screenshot({ path: join(outDir, `${name}.png`) });
  const notBlank = stats.colours > 50 && stats.commonest < 0.6;
  check(`the ${name} picture is not blank`, notBlank, `${stats.colours} colours, commonest ${(stats.commonest * 100).toFixed(1)} %`);
  check(`the ${name} picture shows the dinosaur in its colour ${DINOSAUR}`, stats.dinosaur > 0.002, `${(stats.dinosaur * 100).toFixed(2)} % of the pixels`);
  return stats;
}

function items(board) {
  return board.split(/[ /]+/).filter((w) => w && w !== "-").length;
}

async function touchAt(action, e) {
  const rect = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const x = rect.left + (e.x / 1248) * rect.width;
  const y = rect.top + (1 - e.y / 2688) * rect.height;
  const type = { down: "touchStart", move: "touchMove", up: "touchEnd" }[action];
  await touch.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: action === "up" ? [] : [{ x, y, id: 1, radiusX: 1, radiusY: 1, force: 1 }],
  });
}

try {
  const load = await open();
  check("the page starts (WebGL 2, content, save)", !load.failed);
  console.log(`page: first frame ${load.firstFrame.toFixed(0)} ms after the page's start (${load.wall} ms wall)`);

  let s = await state();
  const equipmentAtStart = s.equipmentBoard;
  let sawResults = false;
  let handFilled = false;
  let fightTimes = null;
  let fingerDown = false;
  await picture("home");
  s = await state();

  let i = 0;
  while (i < road.length) {
    const frame = road[i].frame;
    // Up to the frame before the event's: the event is then fed to the frame it names.
    let before = frame - 1 - s.engineFrame;
    // In the fight, once the enemy took its first hit: both fighters in the picture, health lost.
    const inFight = s.fightEvents.includes("state 2") && !s.fightEvents.includes("state 4");
    const hit = /\d+ enemy \d+/.test(s.fightEvents);
    if (inFight && hit && !fightTimes && before > 0) {
      const timed = Math.min(before, FIGHT_TIMED_FRAMES);
      if (timed >= 30) {
        fightTimes = await timedFrames(timed - 1);
        await picture("fight");
        s = await state();
        before = frame - 1 - s.engineFrame;
      }
    }
    // Fast-forward in short strides, so the results are seen while they are up.
    while (before > 0) {
      const n = Math.min(before, 20);
      await step(n, false);
      before -= n;
      s = await state();
      sawResults ||= s.inResults;
    }
    for (; i < road.length && road[i].frame === frame; ++i) {
      const e = road[i];
      // A finger cannot hover: a move with nothing pressed is no touch.
      if (e.action === "move" && !fingerDown) continue;
      if (e.action === "down") fingerDown = true;
      if (e.action === "up") fingerDown = false;
      await touchAt(e.action, e);
    }
    await step(1, false);
    s = await state();
    sawResults ||= s.inResults;
    if (!handFilled && s.equipmentBoard !== equipmentAtStart && items(s.equipmentBoard) > items(equipmentAtStart))
      handFilled = true;
  }
  await step(1, true);
  s = await state();
  const audio = await page.evaluate(() => Module.velquin.audio());
  check("the sound runs after the first touch, with the home screen's music", audio.state === "running" && audio.playing > 0,
    `audio context ${audio.state}, ${audio.playing} voices playing`);
  const events = s.fightEvents;
  check("the first item reaches the hand slot", handFilled, s.equipmentBoard);
  const playing = events.indexOf("state 2");
  const won = events.indexOf("state 4");
  const home = events.lastIndexOf("state 1");
  check("the fight is won", playing >= 0 && won > playing && !events.includes("state 3"), events.replace(/\n/g, "; "));
  check("the results show", sawResults);
  check("home again after the results", home > won);
  check("home shows the rewards on the main board", items(s.mainBoard) === 3, s.mainBoard);
  check("the next level", s.level === 2, `level ${s.level}`);

  // The save is written back after each frame that changed it; a reload finds it.
  await page.waitForFunction(() => Module.velquin.state().saved, null, { timeout: 30000 });
  const left = await state();
  await open();
  await step(1, true);
  const found = await state();
  // The road ends on the settings panel (its last taps, meant for an interstitial that did not come,
  // land on the pause button); the reloaded page shows home with the rewards.
  await picture("home-after-reload");
  const homeTimes = await timedFrames(HOME_TIMED_FRAMES);
  check(
    "a reload finds the boards and the level as left",
    found.level === left.level && found.mainBoard === left.mainBoard && found.equipmentBoard === left.equipmentBoard,
    `level ${found.level}; main ${found.mainBoard}; equipment ${found.equipmentBoard}`,
  );
  check("no error in the console", consoleErrors.length === 0, consoleErrors.slice(0, 5).join(" | "));

  // The game's HTTP client on the browser's fetch: an answer, an HTTP error with its body, an answer
  // past the size limit, and an address it refuses.
  const get = async (url) => {
    await page.evaluate((u) => Module.velquin.get(u), url);
    for (let k = 0; k < 200; ++k) {
      await step(1, false);
      const r = (await state()).http;
      if (r) return r;
      await new Promise((r) => setTimeout(r, 10));
    }
    return null;
  };
  const answers = {
    ok: await get(`${PROBE}/ok`),
    missing: await get(`${PROBE}/missing`),
    big: await get(`${PROBE}/big`),
    ftp: await get("ftp://probe.velquin.test/ok"),
  };
  const answerText = (r) => (r ? `${r.status} ${JSON.stringify(r.body.slice(0, 12))} ${r.error}` : "no answer");
  check(
    "the HTTP client answers through the browser's fetch",
    answers.ok?.success && answers.ok.status === 200 && answers.ok.body === "hello",
    answerText(answers.ok),
  );
  check(
    "an HTTP error keeps its status and body and is no success",
    answers.missing && !answers.missing.success && answers.missing.status === 404 && answers.missing.body === "nope" &&
      answers.missing.error === "HTTP status 404",
    answerText(answers.missing),
  );
  check(
    "an answer past the size limit is refused",
    answers.big && !answers.big.success && answers.big.body === "" && answers.big.error.includes("larger than 1024"),
    answerText(answers.big),
  );
  check("only http and https addresses are asked", answers.ftp && !answers.ftp.success && answers.ftp.error === "unsupported request", answerText(answers.ftp));

  // Offline the game goes on: its service requests fail, which the browser notes on the console as
  // a failed load, and the game itself reports no error.
  await context.setOffline(true);
  offlineNow = true;
  const errorsBefore = consoleErrors.length;
  await step(600, false);
  await step(1, true);
  const offlineAnswer = await get(`${PROBE}/ok`);
  const offline = await state();
  await context.setOffline(false);
  offlineNow = false;
  const offlineErrors = consoleErrors.slice(errorsBefore).filter((e) => !e.includes("net::ERR_INTERNET_DISCONNECTED"));
  check(
    "offline the game goes on without an error",
    offline.engineFrame > found.engineFrame + 600 && offline.level === found.level && offlineErrors.length === 0 &&
      offlineAnswer && !offlineAnswer.success && offlineAnswer.status === 0,
    `request: ${answerText(offlineAnswer)}; ${offlineErrors.slice(0, 3).join(" | ")}`,
  );

  // The mouse is a finger too: its left button drags one reward onto its twin beside it, and they
  // merge into one item of the next tier. Cell (0, 0) of the main board is at (277, 673) of the
  // reference screen, cell (1, 0) a cell's width (174) to its right.
  const beforeMerge = await state();
  const toPage = async (x, y) => {
    const r = await page.evaluate(() => {
      const b = Module.canvas.getBoundingClientRect();
      return { left: b.left, top: b.top, width: b.width, height: b.height };
    });
    return [r.left + (x / 1248) * r.width, r.top + (1 - y / 2688) * r.height];
  };
  await page.mouse.move(...(await toPage(277, 673)));
  await step(1, false);
  await page.mouse.down();
  await step(1, false);
  for (let k = 1; k <= 10; ++k) {
    await page.mouse.move(...(await toPage(277 + (174 * k) / 10, 673)));
    await step(1, false);
  }
  await page.mouse.up();
  await step(90, false);
  const merged = await state();
  const words = merged.mainBoard.split(/[ /]+/).filter((w) => w && w !== "-");
  check(
    "a mouse drag merges two rewards",
    items(beforeMerge.mainBoard) === 3 && words.length === 2 && words.some((w) => w !== "Resource0"),
    merged.mainBoard,
  );

  // Hidden, the page stands still as the window does on focus loss: the frame that finds it
  // announces the pause, then no frame is stepped until it is shown again.
  const setHidden = (hidden) =>
    page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { value: h, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  const shown = await state();
  await setHidden(true);
  await step(60, false);
  const hidden = await state();
  await setHidden(false);
  await step(60, false);
  const back = await state();
  check(
    "hidden, the page stands still, and goes on when shown",
    hidden.engineFrame - shown.engineFrame <= 1 && back.engineFrame - hidden.engineFrame >= 59,
    `${hidden.engineFrame - shown.engineFrame} frame hidden, ${back.engineFrame - hidden.engineFrame} shown again`,
  );

  const size = (f) => readFileSync(join(pageDir, f)).length;
  console.log(
    `page: velquin.wasm ${(size("velquin.wasm") / 1048576).toFixed(2)} MiB, velquin.data ${(size("velquin.data") / 1048576).toFixed(2)} MiB, velquin.js ${(size("velquin.js") / 1024).toFixed(0)} KiB`,
  );
  const show = (t) =>
    t
      ? `${t.stepMs.toFixed(2)} ms a frame in the game's code, ${t.finishedMs.toFixed(1)} ms until drawn, ` +
        `${t.intervalMs.toFixed(1)} ms between animation frames (median ${t.medianIntervalMs.toFixed(1)})`
      : "not measured";
  console.log(`page: home ${show(homeTimes)}`);
  console.log(`page: fight ${show(fightTimes)}`);
  writeFileSync(join(outDir, "times.json"), JSON.stringify({ load, homeTimes, fightTimes }, null, 2));
} catch (error) {
  check("the page test ran to its end", false, String(error && error.stack ? error.stack : error));
} finally {
  writeFileSync(join(outDir, "console.txt"), consoleLines.join("\n") + "\n");
  writeFileSync(join(outDir, "requests.txt"), serviceRequests.join("\n") + "\n");
  await browser.close();
  server.close();
}

const failed = results.filter((r) => !r.ok).length;
console.log(`page-test: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
