// The page's start-up, run before the game's main: the save's folder on the browser's IndexedDB,
// read in before main starts, and the write-back the game asks for after a frame changed it.
// index.html sets Module.canvas and Module.arguments and shows the page's state.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("velquin-save");
  FS.syncfs(true, function (error) {
    // A store that cannot be read starts empty, as on a first launch; the game logs what it finds.
    if (error) console.warn("velquin: the saved game cannot be read from the browser's storage", error);
    removeRunDependency("velquin-save");
  });
});

Module.velquinSyncStore = function () {
  FS.syncfs(false, function (error) {
    Module._velquin_store_synced(error ? 0 : 1);
  });
};

Module.velquinStarted = function () {
  Module.velquinStartedAt = performance.now();
  requestAnimationFrame(function () {
    Module.velquinFirstFrameAt = performance.now();
    if (Module.onVelquinReady) Module.onVelquinReady();
  });
};

Module.velquinFailed = function () {
  Module.velquinFailedAt = performance.now();
  if (Module.onVelquinFailed) Module.onVelquinFailed();
};

// A test's handles: step frames, read the state.
Module.velquin = {
  step: function (frames, draw) {
    Module._velquin_step(frames, draw ? 1 : 0);
  },
  state: function () {
    return JSON.parse(UTF8ToString(Module._velquin_state()));
  },
  // A GET through the game's HTTP client; its result shows in state().http.
  get: function (url) {
    Module.ccall("velquin_http_get", null, ["string"], [url]);
  },
  // The Web Audio context behind OpenAL ("running" once a touch or click started it) and the
  // voices playing on it.
  audio: function () {
    if (typeof AL == "undefined" || !AL.currentCtx) return { state: "none", playing: 0 };
    var playing = 0;
    for (var id in AL.currentCtx.sources) {
      if (AL.currentCtx.sources[id].state == 0x1012) ++playing;
    }
    return { state: AL.currentCtx.audioCtx.state, playing: playing };
  },
};
