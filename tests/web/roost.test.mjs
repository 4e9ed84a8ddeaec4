// The web build in the machine's Chromium, driven through the DevTools protocol (playwright-core
// on the installed browser; it downloads none): a new player wins level 1 by touch and finds it
// kept after a reload, a second tab is turned away, the statistics record reaches IndexedDB when
// the tab is hidden or closed, the promotion strip and the remote values come from the promotion
// server (and the game plays on when it fails), and the README's first run gives in the page
// what it gives on the desktop, down to the picture on the canvas.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn, spawnSync, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const page_dir = path.join(root, "build/web");
const desktop = process.env.ROOST_DESKTOP || path.join(root, "build/test/src/roost");
const DPR = 2, CSS_W = 540, CSS_H = 960;  // a 1080x1920 canvas, as a phone draws it

function findChromium() {
  if (process.env.ROOST_CHROMIUM) return process.env.ROOST_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    const r = spawnSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" });
    if (r.status === 0 && r.stdout.trim()) return r.stdout.trim();
  }
  throw new Error("no chromium on PATH (set ROOST_CHROMIUM to the browser)");
}

let server, base, browser;

before(async () => {
  assert.ok(fs.existsSync(path.join(page_dir, "roost.wasm")), "build/web has no page: run scripts/web first");
  server = spawn("python3", [path.join(root, "scripts/web.d/serve.py"), page_dir], { stdio: ["ignore", "pipe", "inherit"] });
  base = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (d) => {
      text += d;
      const m = text.match(/serving (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve(m[1]);
    });
    server.on("exit", (code) => reject(new Error("the page server stopped: " + code)));
  });
  // Playwright passes --no-sandbox itself; these keep Chromium off the network it cannot reach.
  browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
});

async function newPage(context, query = "") {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(base + query);
  await page.waitForFunction(() => window.roost && window.roost.firstFrameMs !== null, null, { timeout: 30000 });
  page.roostErrors = errors;
  return page;
}

const phone = () => browser.newContext({ viewport: { width: CSS_W, height: CSS_H }, deviceScaleFactor: DPR, hasTouch: true, isMobile: true });
const dump = (page) => page.evaluate(() => window.roost.dump());

async function until(page, what, predicate, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const d = await dump(page);
    if (predicate(d)) return d;
    if (Date.now() > end) assert.fail(`${what} did not happen within ${seconds} s; the game shows ${JSON.stringify({ scene: d.scene, popups: d.popups, hud: d.hud, tutorial: d.tutorial, classic_level: d.classic_level, selected_branch: d.selected_branch, flights_pending: d.flights_pending })}`);
    await page.waitForTimeout(100);
  }
}

// The middle of the part of a dump rectangle ([x, y, w, h] in device pixels, bottom-left origin)
// that is on the screen, as a point on the page.
function centre(rect, screen) {
  const [x, y, w, h] = rect;
  const x0 = Math.max(0, x), x1 = Math.min(screen[0], x + w);
  const y0 = Math.max(0, y), y1 = Math.min(screen[1], y + h);
  assert.ok(x1 > x0 && y1 > y0, "the rectangle " + JSON.stringify(rect) + " is off the screen");
  return { x: (x0 + x1) / 2 / DPR, y: (screen[1] - (y0 + y1) / 2) / DPR };
}

// A finger on the button the dump shows under that name, once a tap would press it.
async function tapButton(page, name, seconds = 20) {
  const d = await until(page, `the button ${name}`, (n) => n.buttons && n.buttons[name] && n.buttons[name].interactable, seconds);
  const p = centre(d.buttons[name].rect, d.screen);
  await page.touchscreen.tap(p.x, p.y);
}

// Taps the button until `done` holds (a dialog that is still opening may miss the first tap,
// as it would a finger's), a few times at most.
async function tapButtonUntil(page, name, what, done) {
  for (let i = 0; i < 8; i++) {
    await tapButton(page, name);
    if (process.env.ROOST_TEST_VERBOSE) console.log(`tap ${i + 1} on ${name}`, JSON.stringify((await dump(page)).buttons[name]));
    const end = Date.now() + 1500;
    while (Date.now() < end) {
      if (done(await dump(page))) return;
      await page.waitForTimeout(100);
    }
  }
  await until(page, what, done, 1);
}

async function tapBranch(page, d, index) {
  const p = centre(d.branch_rects[index], d.screen);
  await page.touchscreen.tap(p.x, p.y);
}

// The fewest moves that clear the board, by the game's rule: the top run goes onto an empty
// branch or the same colour, as many birds as fit in four.
function solve(branches) {
  const key = (b) => b.map((s) => s.join(",")).join("|");
  const won = (b) => b.every((s) => s.length === 0 || (s.length === 4 && s.every((c) => c === s[0])));
  const seen = new Set([key(branches)]);
  let frontier = [{ b: branches, moves: [] }];
  while (frontier.length) {
    const next = [];
    for (const { b, moves } of frontier) {
      if (won(b)) return moves;
      for (let i = 0; i < b.length; i++) {
        if (!b[i].length) continue;
        const top = b[i][b[i].length - 1];
        let run = 0;
        while (run < b[i].length && b[i][b[i].length - 1 - run] === top) run++;
        for (let j = 0; j < b.length; j++) {
          if (i === j || b[j].length >= 4) continue;
          if (b[j].length && b[j][b[j].length - 1] !== top) continue;
          const n = Math.min(run, 4 - b[j].length);
          const c = b.map((s) => s.slice());
          c[j].push(...c[i].splice(c[i].length - n, n));
          const k = key(c);
          if (!seen.has(k)) { seen.add(k); next.push({ b: c, moves: [...moves, [i, j]] }); }
        }
      }
    }
    frontier = next;
  }
  return null;
}

test("a new player wins classic level 1 by touch, and the win is kept after a reload", async () => {
  const context = await phone();
  const page = await newPage(context);

  // The consent dialog, by a tap on Accept.
  await until(page, "the consent dialog", (d) => d.popups.includes("PopupGDPR"));
  await tapButtonUntil(page, "BtnAccpet", "the consent dialog to close", (d) => !d.popups.includes("PopupGDPR"));

  // The tutorial's moves, on the branch its hand points at.
  let d = await until(page, "the tutorial", (n) => n.tutorial.running && n.tutorial.hand.active);
  while (d.tutorial.running) {
    const hand = d.tutorial.hand;
    if (hand.active && hand.branch !== null) {
      const task = d.tutorial.task;
      await tapBranch(page, d, hand.branch);
      d = await until(page, `the tutorial past step ${task}`, (n) => !n.tutorial.running || n.tutorial.task !== task);
    } else {
      assert.equal(hand.object, null, "the tutorial waits on a button this test does not know");
      await page.waitForTimeout(100);
      d = await dump(page);
    }
  }

  // Then the player's own moves, the fewest that win.
  d = await until(page, "the board at rest", (n) => n.hud === "win" || (n.flights_pending === 0 && n.selected_branch === null));
  if (d.hud !== "win") {
    const moves = solve(d.branches);
    assert.ok(moves, "the board left after the tutorial cannot be won: " + JSON.stringify(d.branches));
    for (const [from, to] of moves) {
      await tapBranch(page, d, from);
      d = await until(page, `branch ${from} selected`, (n) => n.selected_branch === from, 5);
      await tapBranch(page, d, to);
      // The birds land, or the board is won (the last ones fly off then).
      d = await until(page, `the move ${from} -> ${to}`, (n) => (n.selected_branch === null && n.flights_pending === 0) || n.hud === "win", 10);
    }
  }
  d = await until(page, "the level-complete popup", (n) => n.popups.includes("PopupComplete"), 15);
  const won = await until(page, "the win's gems", (n) => n.gems > 0, 15);
  await tapButtonUntil(page, "BtnContinue", "the next level", (n) => n.classic_level === 1 && !n.popups.includes("PopupComplete"));
  d = await dump(page);
  assert.equal(d.scene, "Game");
  assert.equal(d.mode, "classic");

  // Progress is in IndexedDB: a reload comes back to it.
  await page.reload();
  await page.waitForFunction(() => window.roost && window.roost.firstFrameMs !== null, null, { timeout: 30000 });
  d = await until(page, "the game scene after the reload", (n) => n.scene === "Game");
  assert.equal(d.classic_level, 1, "the win of level 1 was not kept");
  assert.equal(d.gems, won.gems, "the gems of the win were not kept");

  // One tab per data folder: a second one says so and does not start.
  const second = await context.newPage();
  await second.goto(base);
  await second.waitForFunction(() => /already open in another tab/.test(document.getElementById("status").textContent), null, { timeout: 15000 });
  assert.equal(await second.evaluate(() => window.roost.firstFrameMs), null, "the second tab started the game");
  assert.deepEqual(page.roostErrors, []);
  await context.close();
});

// The README's first-run block (after "a first run that wins classic level 1:").
function readmeFirstRun() {
  const text = fs.readFileSync(path.join(root, "README.md"), "utf8");
  const m = text.match(/a first run that wins classic level 1:[\s\S]*?```\n([\s\S]*?)```/);
  assert.ok(m, "the README has no first-run block");
  return m[1];
}

// Every file of the page's data folder as IndexedDB holds it (IDBFS: one entry per path), as
// text; latin1 keeps every byte, so the preferences database's records read as they are.
function savedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/data");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result, files = {};
      if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); resolve(files); return; }
      const tx = db.transaction("FILE_DATA");
      tx.objectStore("FILE_DATA").openCursor().onsuccess = (e) => {
        const cursor = e.target.result;
        if (!cursor) return;
        if (cursor.value.contents) files[cursor.key] = new TextDecoder("latin1").decode(cursor.value.contents);
        cursor.continue();
      };
      tx.oncomplete = () => { db.close(); resolve(files); };
      tx.onerror = () => reject(tx.error);
    };
  }));
}

// The statistics record (levels won, ads seen) is written only when the game goes to the
// background or quits; a level won leaves it unwritten until then.
const keepsTheWin = (files) => Object.values(files).some((text) => text.includes('"NumLevelCompleted":1'));

// The data folder in IndexedDB once it keeps the win, or as it is after `seconds` (the writes a
// tab starts as it goes away land a moment later).
async function savedWin(page, seconds = 10) {
  let files = await savedFiles(page);
  for (const end = Date.now() + seconds * 1000; Date.now() < end && !keepsTheWin(files); files = await savedFiles(page))
    await page.waitForTimeout(100);
  return files;
}

test("the statistics record reaches IndexedDB when the tab is hidden and when it is closed", async (t) => {
  const script = readmeFirstRun().replace(/^quit\b.*$/m, "");
  const leave = {
    // The page's own visibility, as the browser reports a tab sent to the back.
    async hidden(page) {
      await page.evaluate(() => {
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
        Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
        document.dispatchEvent(new Event("visibilitychange"));
      });
      const files = await savedWin(page);
      // Back in front, the game plays on.
      await page.evaluate(() => {
        delete document.visibilityState;
        delete document.hidden;
        document.dispatchEvent(new Event("visibilitychange"));
      });
      const again = await page.evaluate(() => window.roost.run("frames 30"));
      assert.deepEqual(again, { status: 0, error: null }, "the game did not play on after the tab came back");
      return files;
    },
    // A closed tab runs no further frame: whatever it saves, it saves as it goes.
    async closed(page, context) {
      await page.close();
      const next = await newPage(context, "?headless=1");
      assert.equal((await dump(next)).classic_level, 1, "the win of level 1 was not kept");
      return savedWin(next);
    },
  };
  for (const [way, away] of Object.entries(leave)) {
    await t.test(way, async () => {
      const context = await phone();
      const page = await newPage(context, "?headless=1");
      const result = await page.evaluate((s) => window.roost.run(s), script);
      assert.deepEqual(result, { status: 0, error: null }, "the README's first run failed in the page");
      assert.equal((await dump(page)).classic_level, 1);
      assert.ok(!keepsTheWin(await savedFiles(page)), "the win's count was saved before the tab left, so this shows nothing");
      assert.ok(keepsTheWin(await away(page, context)), `the win's count did not reach IndexedDB when the tab was ${way}`);
      await context.close();
    });
  }
});

// The development promotion server of the desktop build, on 127.0.0.1, serving `dir`.
const promoServer = process.env.ROOST_PROMO_SERVER || path.join(root, "build/test/tools/promo-server");
async function startPromoServer(dir) {
  const proc = spawn(promoServer, ["--root", dir, "--access-log", path.join(dir, "access.log"), "--faults", path.join(dir, "faults.json")],
                     { stdio: ["ignore", "pipe", "inherit"] });
  const address = await new Promise((resolve, reject) => {
    let text = "";
    proc.stdout.on("data", (d) => {
      text += d;
      const m = text.match(/listening on (http:\/\/127\.0\.0\.1:\d+)/);
      if (m) resolve(m[1]);
    });
    proc.on("exit", (code) => reject(new Error("the promotion server stopped: " + code)));
  });
  const requests = () => fs.readFileSync(path.join(dir, "access.log"), "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l));
  return { proc, address, requests };
}

test("the page fetches the promotion strip and the remote values from the promotion server, and plays on when they fail", async (t) => {
  assert.ok(fs.existsSync(promoServer), `no promotion server at ${promoServer} (scripts/test builds it; ROOST_PROMO_SERVER names another)`);
  const media = path.join(root, "tools/promo-server/media");
  const list = fs.readFileSync(path.join(media, "crossApps.json"), "utf8");
  const pictures = JSON.parse(list).data.filter((e) => e.type === 0).map((e) => e.package_name);
  const video = JSON.parse(list).data.find((e) => e.type === 1).package_name;
  const rows = [
    // The consent dialog is switched off by the remote value; every picture gets a tile (four
    // fit) and the video entry, which the page cannot play, gives its place to the next one.
    { name: "good answers", list, remote: '{"enable_gdpr": "false"}', faults: {}, consent: false, tiles: pictures.slice(0, 4) },
    { name: "garbage answers", list: "<html>no list here", remote: "{ not json", faults: {}, consent: true, tiles: [] },
    { name: "failed answers", list, remote: "{}", faults: { "/crossApps": { status: 500 }, "/remote.json": { status: 503 } }, consent: true, tiles: [] },
  ];
  for (const row of rows) {
    await t.test(row.name, async () => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), "roost-promo-"));
      for (const f of fs.readdirSync(media)) if (f !== "crossApps.json") fs.copyFileSync(path.join(media, f), path.join(dir, f));
      fs.writeFileSync(path.join(dir, "crossApps.json"), row.list);
      fs.writeFileSync(path.join(dir, "remote.json"), row.remote);
      fs.writeFileSync(path.join(dir, "faults.json"), JSON.stringify(row.faults));
      const promo = await startPromoServer(dir);
      const context = await phone();
      try {
        const page = await newPage(context, `?headless=1&crosspromo=${promo.address}&remote-config=${promo.address}/remote.json`);
        const warnings = [];
        page.on("console", (m) => warnings.push(m.text()));
        const run = async (text) => {
          const r = await page.evaluate((s) => window.roost.run(s), text);
          assert.deepEqual(r, { status: 0, error: null }, `the script ${JSON.stringify(text)} failed`);
          return dump(page);
        };
        let d = await run("wait 8");  // the loading screen waits for the remote values
        assert.equal(d.scene, "Game");
        assert.equal(d.popups.includes("PopupGDPR"), row.consent, "the remote value enable_gdpr was not applied as served");
        if (row.consent) await run("tap BtnAccpet\nwait 2");
        // The strip shows from the fifth level on.
        d = await run("goto level 5\nwait 3\nsolve\nwait 5");
        assert.ok(d.popups.includes("PopupComplete"), "no level-complete popup: " + JSON.stringify(d.popups));
        const shown = (n) => (n.promotion ? n.promotion.tiles.filter((tile) => tile.shown).map(({ package: p, medium }) => ({ package: p, medium })) : []);
        // The strip's list and pictures come while the popup is open.
        const asked = (p) => promo.requests().some((r) => r.path === p);
        for (let i = 0; i < 20; i++) {
          d = await dump(page);
          if (shown(d).length >= row.tiles.length && asked("/crossApps") && (row.tiles.length || i >= 3)) break;
          await run("wait 1");
        }
        const crossApps = promo.requests().find((r) => r.path === "/crossApps");
        assert.ok(crossApps, "the page never asked the promotion server for its list");
        assert.match(crossApps.query, /^package_name=[^&]+&operation=0$/);
        assert.ok(asked("/remote.json"), "the page never asked for the remote values");
        assert.deepEqual(shown(d), row.tiles.map((p) => ({ package: p, medium: "picture" })));
        if (row.tiles.length) {
          assert.equal(d.promotion.list_received, true);
          assert.ok(warnings.some((w) => w.includes(`Cross promo tile ${video} hidden`)), "the video entry's tile was not logged as left out");
        }
        // Whatever the server said, the game plays on: the next level is on the board.
        d = await run("tap BtnContinue\nwait 3");
        assert.equal(d.classic_level, 5, "the level after the fifth is not the one in play");
        assert.ok(!d.popups.includes("PopupComplete"));
        assert.ok(d.branches.some((b) => b.length > 0), "no next level on the board");
        assert.deepEqual(page.roostErrors, []);
      } finally {
        await context.close();
        promo.proc.kill();
        fs.rmSync(dir, { recursive: true, force: true });
      }
    });
  }
});

// Share of pixels that differ by more than `threshold` in a channel, and the mean difference.
async function comparePictures(page, a, b, threshold = 48) {
  return page.evaluate(async ([a, b, threshold]) => {
    const load = (data) => new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () => resolve(img);
      img.onerror = reject;
      img.src = "data:image/png;base64," + data;
    });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    if (ia.width !== ib.width || ia.height !== ib.height)
      return { size: [ia.width, ia.height, ib.width, ib.height] };
    const pixels = (img) => {
      const c = document.createElement("canvas");
      c.width = img.width; c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    let off = 0, sum = 0;
    for (let i = 0; i < pa.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; k++) {
        const diff = Math.abs(pa[i + k] - pb[i + k]);
        sum += diff;
        if (diff > worst) worst = diff;
      }
      if (worst > threshold) off++;
    }
    const n = pa.length / 4;
    return { off: off / n, mean: sum / (3 * n) };
  }, [a, b, threshold]);
}

test("the README's first run gives in a stepped page what it gives on the desktop, canvas included", async () => {
  assert.ok(fs.existsSync(desktop), `no desktop build at ${desktop} (scripts/test builds it; ROOST_DESKTOP names another)`);
  const script = readmeFirstRun();

  // The desktop, off-screen at the canvas's size.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "roost-web-"));
  const withDump = script.replace(/^quit\b.*$/m, "") + `\ndump ${dir}/dump.json\n`;
  fs.writeFileSync(path.join(dir, "run.txt"), withDump);
  const run = spawnSync(desktop, ["--headless", "--data-dir", path.join(dir, "data"), "--size", `${CSS_W * DPR}x${CSS_H * DPR}`,
                                  "--script", path.join(dir, "run.txt"), "--screenshot", path.join(dir, "desktop.png")],
                        { encoding: "utf8", timeout: 240000 });
  const desktopStatus = run.status;
  const desktopDump = fs.existsSync(path.join(dir, "dump.json")) ? JSON.parse(fs.readFileSync(path.join(dir, "dump.json"), "utf8")) : null;

  // The page, on the stepped clock.
  const context = await phone();
  const page = await newPage(context, "?headless=1");
  const result = await page.evaluate((s) => window.roost.run(s), script);
  assert.equal(result.status, desktopStatus, `the page's status differs from the desktop's (${run.stderr.trim()}): ${JSON.stringify(result)}`);
  if (desktopStatus === 0) assert.equal(result.error, null);
  else assert.match(result.error, /^script:\d+: /);
  const pageDump = await dump(page);

  if (desktopDump) {
    for (const member of ["scene", "mode", "classic_level", "challenge_level", "gems", "keys", "hud", "popups", "branches"])
      assert.deepEqual(pageDump[member], desktopDump[member], `dump member ${member}`);
  }
  // The canvas as the browser shows it, against the desktop's off-screen frame.
  const canvas = (await page.locator("canvas").screenshot()).toString("base64");
  const reference = fs.readFileSync(path.join(dir, "desktop.png")).toString("base64");
  const diff = await comparePictures(page, canvas, reference);
  assert.equal(diff.size, undefined, "the canvas and the desktop frame differ in size: " + JSON.stringify(diff.size));
  if (!(diff.off < 0.02 && diff.mean < 3)) {
    fs.writeFileSync(path.join(dir, "canvas.png"), Buffer.from(canvas, "base64"));
    assert.fail(`the canvas differs from the desktop frame: ${JSON.stringify(diff)} (both in ${dir})`);
  }
  assert.deepEqual(page.roostErrors, []);
  await context.close();
  fs.rmSync(dir, { recursive: true, force: true });
});
