// The page around the game: what a phone's browser needs from it before and while the program runs.
"use strict";
(function () {
  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  const dataRoot = "/home/web_user/.local/share";  // the data folder's parent, kept in IndexedDB

  function say(text) {
    status.textContent = text;
    status.hidden = !text;
  }

  // WebGL 2 is the game's only way to draw; a software renderer draws without multisampling, as on the
  // desktop, where the cost of 4 samples would be felt in every frame.
  function renderer() {
    try {
      const gl = document.createElement("canvas").getContext("webgl2");
      if (!gl) return null;
      const info = gl.getExtension("WEBGL_debug_renderer_info");
      return String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
    } catch (e) {
      return null;
    }
  }

  // The page's address carries the command line: ?level=2&no-ads is "--level 2 --no-ads".
  function commandLine(gpu) {
    const args = [];
    for (const [key, value] of new URLSearchParams(location.search)) {
      args.push("--" + key);
      if (value !== "") args.push(value);
    }
    if (!args.includes("--msaa")) args.push("--msaa", /swiftshader|llvmpipe|softpipe|software/i.test(gpu) ? "0" : "4");
    return args;
  }

  const gpu = renderer();
  if (gpu === null) {
    say("Grumpel Mate needs a browser that draws with WebGL 2. Try an up-to-date Chrome, Firefox or Safari.");
    return;
  }

  // Insets in CSS pixels; the program turns them into the canvas's pixels each time they change.
  const probe = document.getElementById("safe-area");
  let insets = { left: 0, top: 0, right: 0, bottom: 0 };
  function readInsets() {
    const style = getComputedStyle(probe);
    insets = {
      left: parseFloat(style.paddingLeft) || 0, top: parseFloat(style.paddingTop) || 0,
      right: parseFloat(style.paddingRight) || 0, bottom: parseFloat(style.paddingBottom) || 0,
    };
  }
  readInsets();
  // The probe's padding is the insets: its size changes whenever they do (a turn, the bars, a notch's wish).
  if (window.ResizeObserver) new ResizeObserver(readInsets).observe(probe, { box: "border-box" });
  addEventListener("resize", readInsets);
  addEventListener("orientationchange", readInsets);
  if (window.visualViewport) visualViewport.addEventListener("resize", readInsets);

  // Saves: each save asks for one copy of the data folder into IndexedDB, in one transaction, so a tab closed
  // at any moment keeps the last whole copy. A save made while a copy is under way is copied right after it.
  const storage = { requested: 0, done: 0, failed: 0, busy: false, again: false };
  function persist() {
    storage.requested++;
    if (storage.busy) storage.again = true;
    else copyToStorage();
  }
  function copyToStorage() {
    storage.busy = true;
    const upTo = storage.requested;
    Module.FS.syncfs(false, (error) => {
      storage.busy = false;
      if (error) {
        storage.failed++;
        console.error("Storage: the game could not be kept in the browser's storage: " + error);
      } else {
        storage.done = upTo;
      }
      if (storage.again) {
        storage.again = false;
        copyToStorage();
      }
    });
  }

  function mountStorage() {
    const FS = Module.FS;
    FS.mkdirTree(dataRoot);
    FS.mount(FS.filesystems.IDBFS, {}, dataRoot);
    Module.addRunDependency("saved game");
    FS.syncfs(true, (error) => {
      if (error) console.error("Storage: the saved game could not be read: " + error);
      Module.removeRunDependency("saved game");
    });
    // Without this the browser may clear the storage when the phone runs short of space.
    if (navigator.storage && navigator.storage.persist)
      navigator.storage.persist().then((kept) => console.log("Storage: kept when space runs short: " + kept));
  }

  // The browser's back gesture is the phone's back key. An entry of our own in the history catches it; it is
  // put there at a touch or key, since browsers pass over entries that a page adds without one.
  let backCaught = false;
  function catchBack() {
    if (backCaught) return;
    history.pushState({ grumpel: true }, "");
    backCaught = true;
  }
  for (const type of ["pointerdown", "touchstart", "keydown"]) addEventListener(type, catchBack, { capture: true, passive: true });
  addEventListener("popstate", () => {
    backCaught = false;
    if (Module._grumpel_back_pressed) Module._grumpel_back_pressed();
  });

  // A cancelled touch is no lift: SDL would read it as one, and a flick would be thrown that nobody made.
  addEventListener("touchcancel", (e) => {
    e.stopImmediatePropagation();
    if (Module._grumpel_touches_cancelled) Module._grumpel_touches_cancelled();
  }, { capture: true });

  // A hidden page holds its sound, as a phone app in the background does.
  document.addEventListener("visibilitychange", () => {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!audio) return;
    if (document.hidden) audio.suspend();
    else audio.resume();
  });

  // No zoom by pinch or double tap on browsers that ignore the viewport's wish.
  for (const type of ["gesturestart", "dblclick"]) document.addEventListener(type, (e) => e.preventDefault());

  // Offline: a service worker keeps every file of the game once it has loaded (sw.js); when a new version has
  // been fetched whole, the page offers to reload into it. The game runs on without it where there is none
  // (a page from a file, or an address that is not secure).
  const offline = { registered: false, updateReady: false, error: "" };
  function watchForUpdates(registration) {
    const bar = document.getElementById("update");
    let taking = false;
    const offer = () => {
      const waiting = registration.waiting;
      if (!waiting || !navigator.serviceWorker.controller) return;  // a first visit's copy needs no reload
      offline.updateReady = true;
      bar.hidden = false;
      bar.querySelector("#reload").onclick = () => {
        taking = true;
        waiting.postMessage("take-over");
      };
      bar.querySelector(".later").onclick = () => { bar.hidden = true; };
    };
    offer();
    registration.addEventListener("updatefound", () => {
      const worker = registration.installing;
      if (worker) worker.addEventListener("statechange", () => { if (worker.state === "installed") offer(); });
    });
    navigator.serviceWorker.addEventListener("controllerchange", () => { if (taking) location.reload(); });
    // A page left open for long looks for a new version now and then, and when it comes back into view.
    const check = () => registration.update().catch(() => {});
    setInterval(check, 30 * 60 * 1000);
    document.addEventListener("visibilitychange", () => { if (!document.hidden) check(); });
  }
  // Once the game runs: its files are then in the browser's cache, and keeping them costs no second download.
  function keepOffline() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext || offline.registered) return;
    offline.registered = true;
    navigator.serviceWorker.register("sw.js").then((registration) => {
      offline.registration = registration;
      watchForUpdates(registration);
    }, (error) => {
      offline.error = String(error);
      console.log("Offline: the game cannot be kept for playing offline: " + error);
    });
  }

  const Module = (window.Module = {
    canvas: canvas,
    arguments: commandLine(gpu),
    preRun: [mountStorage],
    print: (text) => console.log(text),
    printErr: (text) => console.log(text),
    grumpelPersist: persist,
    grumpelStorage: storage,
    grumpelOffline: offline,
    grumpelSafeInsets: () => insets,
    setStatus: (text) => {
      // "Downloading data... (1234/5678)" while the assets come in.
      const m = /\((\d+)\/(\d+)\)/.exec(text || "");
      if (m) say("Loading Grumpel Mate… " + Math.round((100 * m[1]) / Math.max(1, m[2])) + " %");
    },
    onRuntimeInitialized: () => {
      say("");
      keepOffline();
    },
    onAbort: (what) => say("Grumpel Mate stopped: " + what + ". Reload the page to play again."),
  });
})();
