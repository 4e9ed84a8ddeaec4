// The page's side of the engine: the player data folder in IndexedDB, one tab per data folder,
// frame pacing, and window.roost (run, dump) for the automation interface.
(function () {
  "use strict";
  var params = new URLSearchParams(location.search);
  var stepped = params.get("headless") === "1";
  var scripts = [];      // {text, resolve} waiting for the game, oldest first
  var running = [];      // taken by the game, not yet answered
  var syncing = null;    // the IndexedDB write in progress
  var navigationStart = performance.timeOrigin ? 0 : performance.now();

  function say(text) {
    var el = document.getElementById("status");
    if (el) { el.textContent = text; el.style.display = text ? "flex" : "none"; }
  }
  Module.print = function (t) { console.log(t); };
  Module.printErr = function (t) { console.warn(t); };
  Module.roostSay = say;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = "/data";
    ENV.ROOST_ASSETS = "/assets";
    ENV.ROOST_FONT_DIR = "/fonts";
    // A development server on this machine in place of the promotion server or the remote
    // configuration, as ROOST_CROSSPROMO_URL and ROOST_REMOTE_CONFIG do on the desktop; an
    // address elsewhere is not taken from a link.
    [["crosspromo", "ROOST_CROSSPROMO_URL"], ["remote-config", "ROOST_REMOTE_CONFIG"]].forEach(function (p) {
      var v = params.get(p[0]);
      if (v === null) return;
      if (/^https?:\/\/(127\.0\.0\.1|localhost|\[::1\])(:\d+)?(\/|$)/i.test(v)) ENV[p[1]] = v;
      else console.warn("roost: ?" + p[0] + "= takes only an address on this machine (127.0.0.1, localhost, [::1])");
    });
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("roost-data");
    var load = function () {
      FS.syncfs(true, function (err) {
        if (err) console.warn("roost: the saved data could not be read: " + err);
        else stored = localFiles();
        removeRunDependency("roost-data");
      });
    };
    // One tab per data folder: the lock is held as long as the page lives.
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request("roost-data", { ifAvailable: true }, function (lock) {
        if (!lock) {
          Module.roostBusy = true;
          say("Roost is already open in another tab of this browser. Close that tab, then reload this one.");
          return;  // the game never starts here
        }
        load();
        return new Promise(function () {});  // held until the page goes away
      });
    } else {
      load();
    }
  });

  // Options of the desktop's roost that mean something in the page, from its address:
  // ?test-level=N opens the board test scene, ?stats=1 collects frame times.
  Module.arguments = [];
  if (params.get("test-level")) Module.arguments.push("--test-level", params.get("test-level"));
  if (params.get("stats") === "1") Module.arguments.push("--stats");

  Module.roostQuery = function (name) { var v = params.get(name); return v === null ? "" : v; };

  // The end of a frame: stepped pages go on at once (a message round-trip lets the browser
  // draw and deliver input); real-time pages wait for the next display frame (a hidden tab gets
  // none, so there a timer stands in).
  var channel = new MessageChannel(), wakers = [];
  channel.port1.onmessage = function () { var w = wakers.shift(); if (w) w(); };
  Module.roostEndFrame = function (seconds) {
    return new Promise(function (resolve) {
      if (stepped && seconds > 0) {
        setTimeout(resolve, 1000 * seconds);  // a stepped page waiting for its next script
      } else if (stepped) {
        wakers.push(resolve); channel.port2.postMessage(0);
      } else if (document.hidden) {
        setTimeout(resolve, Math.max(1000 * seconds, 100));  // no display frames come while hidden
      } else {
        requestAnimationFrame(function () { resolve(); });
      }
    });
  };

  // What IndexedDB holds of the data folder as of the last write that finished: path -> time
  // of the file's last change. Only this page writes there (one tab per data folder).
  var stored = null;
  var dataMount = function () { return FS.lookupPath("/data", { follow_mount: false }).node.mounted; };
  var localFiles = function () {
    var set = null;
    IDBFS.getLocalSet(dataMount(), function (err, local) { set = err ? null : local.entries; });
    return set;
  };

  // Writes the data folder to IndexedDB; resolves to 1 once it is there, 0 on failure.
  Module.roostCommit = function () {
    var run = function () {
      return new Promise(function (resolve) {
        var before = localFiles();
        FS.syncfs(false, function (err) {
          if (err) console.warn("roost: saving to IndexedDB failed: " + err);
          else if (before) stored = before;
          resolve(err ? 0 : 1);
        });
      });
    };
    syncing = (syncing || Promise.resolve(1)).then(run);
    return syncing;
  };

  // The same write for a tab that is going away: every request is made before this returns, in
  // one transaction committed at once, since the page may run no further task to make them
  // (a full write first reads what IndexedDB holds). It goes from what the last finished write
  // left there; before any has, it falls back to the full write.
  Module.roostCommitNow = function () {
    var db = IDBFS.dbs["/data"], local = localFiles();
    if (!db || !stored || !local) return Module.roostCommit();
    try {
      var tx = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      Object.keys(local).sort().forEach(function (path) {
        var was = stored[path];
        if (was && was.timestamp.getTime() === local[path].timestamp.getTime()) return;
        IDBFS.loadLocalEntry(path, function (err, entry) { if (!err) store.put(entry, path); });
      });
      Object.keys(stored).sort().reverse().forEach(function (path) { if (!local[path]) store.delete(path); });
      tx.oncomplete = function () { stored = local; };
      tx.onerror = function (e) { console.warn("roost: saving to IndexedDB failed: " + tx.error); e.preventDefault(); };
      if (tx.commit) tx.commit();
    } catch (e) {
      console.warn("roost: saving to IndexedDB failed: " + e);
      return Module.roostCommit();
    }
    return Promise.resolve(1);
  };

  Module.roostScriptLength = function () { return scripts.length ? lengthBytesUTF8(scripts[0].text) : -1; };
  Module.roostScriptTake = function (out, size) {
    var s = scripts.shift();
    running.push(s);
    stringToUTF8(s.text, out, size);
  };
  Module.roostScriptFinish = function (status, error) {
    var s = running.shift();
    if (!s) return;
    // The answer waits for the saves the script made to reach IndexedDB.
    Module.roostCommit().then(function () { s.resolve({ status: status, error: error || null }); });
  };

  Module.roostFirstFrame = function () {
    if (window.roost.firstFrameMs === null) window.roost.firstFrameMs = performance.now() - navigationStart;
  };

  window.roost = {
    firstFrameMs: null,
    headless: stepped,
    // Runs a script of the desktop's script commands; the game plays on afterwards.
    run: function (text) {
      return new Promise(function (resolve) { scripts.push({ text: String(text), resolve: resolve }); });
    },
    // The snapshot the desktop's `dump` command writes, as an object.
    dump: function () { return JSON.parse(UTF8ToString(Module._roost_dump_json())); },
    // With ?stats=1: frame work times so far ({frames, p50_ms, p95_ms, p99_ms, max_ms, report}) and
    // the WebAssembly memory in bytes; reset starts a new count.
    stats: function (reset) {
      var s = JSON.parse(UTF8ToString(Module._roost_stats_json(reset ? 1 : 0)));
      if (s) s.wasm_memory_bytes = HEAP8.length;
      return s;
    },
    ready: false,
  };

  // The tab hidden or closing: the game goes to the background right here (its statistics
  // record is written), since a closing tab runs no further frame, and the data folder goes to
  // IndexedDB with it.
  var hidden = function () {
    if (!Module.calledRun) return;
    try {
      if (Module._roost_page_hidden) Module._roost_page_hidden();
    } catch (e) {
      console.warn("roost: going to the background failed: " + e);
    }
    Module.roostCommitNow();
  };
  document.addEventListener("visibilitychange", function () { if (document.hidden) hidden(); });
  window.addEventListener("pagehide", hidden);
  // Browsers start sound only after a gesture: the first tap or key resumes it.
  var unlock = function () {
    try {
      if (typeof SDL2 !== "undefined" && SDL2.audioContext && SDL2.audioContext.state !== "running")
        SDL2.audioContext.resume();
    } catch (e) {}
  };
  ["pointerdown", "touchend", "keydown"].forEach(function (ev) { document.addEventListener(ev, unlock, true); });

  Module.canvas = document.getElementById("canvas");
  Module.setStatus = function (text) { if (!Module.roostBusy) say(text ? "Loading…" : ""); };
  Module.onAbort = function (what) { say("Roost stopped: " + what); };
})();
