// The web page's budgets, measured in the machine's Chromium (not a test: it prints figures).
//   node tests/web/bench.mjs        (after scripts/web; scripts/web-test installs playwright-core)
// transfer: gzip -9 of every file in build/web; first frame: navigation to the first drawn
// frame; frame work p95 (update and drawing, as --stats measures it) on a 1080x1920 canvas, a
// level at rest and a level played through with its birds in flight, and the longest frame of a
// ten-colour level's start; the WebAssembly memory.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const dir = path.join(root, "build/web");
let gzip = 0, raw = 0;
for (const f of fs.readdirSync(dir)) {
  const data = fs.readFileSync(path.join(dir, f));
  raw += data.length;
  gzip += zlib.gzipSync(data, { level: 9 }).length;
}
console.log(`transfer: ${(raw / 1e6).toFixed(2)} MB, gzip ${(gzip / 1e6).toFixed(2)} MB`);

const server = spawn("python3", [path.join(root, "scripts/web.d/serve.py"), dir], { stdio: ["ignore", "pipe", "inherit"] });
const base = await new Promise((resolve) => server.stdout.on("data", (d) => {
  const m = String(d).match(/serving (http:\/\/127\.0\.0\.1:\d+\/)/);
  if (m) resolve(m[1]);
}));
const which = spawnSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).stdout.trim();
const browser = await chromium.launch({ executablePath: process.env.ROOST_CHROMIUM || which, headless: true,
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"] });
try {
  const firsts = [];
  for (let i = 0; i < 5; i++) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 2 });
    const page = await context.newPage();
    await page.goto(base);
    await page.waitForFunction(() => window.roost && window.roost.firstFrameMs !== null, null, { timeout: 30000 });
    firsts.push(await page.evaluate(() => window.roost.firstFrameMs));
    await context.close();
  }
  firsts.sort((a, b) => a - b);
  console.log(`first frame: median ${firsts[2].toFixed(0)} ms, worst ${firsts[4].toFixed(0)} ms of 5 fresh pages`);

  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 2 });
  const page = await context.newPage();
  await page.goto(base + "?headless=1&stats=1");
  await page.waitForFunction(() => window.roost && window.roost.firstFrameMs !== null);
  const run = (s) => page.evaluate((s) => window.roost.run(s), s);
  let r = await run("wait 10\ntap BtnAccpet\nwait 2\ngoto level 20\nwait 3");
  if (r.status !== 0) throw new Error("setting up: " + r.error);
  await page.evaluate(() => window.roost.stats(true));
  await run("frames 600");
  const rest = await page.evaluate(() => window.roost.stats(true));
  r = await run("solve");
  const flight = await page.evaluate(() => window.roost.stats(true));
  console.log(`at rest (level 20, 600 frames): p50 ${rest.p50_ms.toFixed(2)} ms, p95 ${rest.p95_ms.toFixed(2)} ms, max ${rest.max_ms.toFixed(2)} ms`);
  console.log(`in flight (level 20 solved, ${flight.frames} frames${r.status ? ", " + r.error : ""}): p50 ${flight.p50_ms.toFixed(2)} ms, p95 ${flight.p95_ms.toFixed(2)} ms, max ${flight.max_ms.toFixed(2)} ms`);
  // A ten-colour level: its shortest solution (some 450,000 states) is searched a slice a frame.
  r = await run("goto level 231\nframes 600");
  const big = await page.evaluate(() => window.roost.stats(true));
  console.log(`level 231 from its start (par searched in slices, 600 frames${r.status ? ", " + r.error : ""}): p50 ${big.p50_ms.toFixed(2)} ms, p95 ${big.p95_ms.toFixed(2)} ms, max ${big.max_ms.toFixed(2)} ms`);
  console.log(`WebAssembly memory: ${(big.wasm_memory_bytes / 1048576).toFixed(1)} MB`);
} finally {
  await browser.close();
  server.kill();
}
