// The web page's figures: the transfer size of the site, raw and gzip-
// compressed; the time from page load to the first emulated frame (median
// of 10 loads, each in a fresh browser context); how long each timed fade
// takes by the page's own clock, and how late its steps woke, alone and
// under a key every 20 and 300 ms; whether the heap or the memory grew
// during the show. Also screenshots of the page at every key wait and the end, at
// 1280x720 and 390x844 (a phone).
//   node web_figures.cjs SITE DRIVER_DIR CHROMIUM OUT_DIR
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const common = require("./common.cjs");

const [site, driverDir, chromium, out] = process.argv.slice(2);
const loads = 10;

function transferSizes() {
  let raw = 0, gzip = 0;
  const files = fs.readdirSync(site).sort().map(name => {
    const bytes = fs.readFileSync(path.join(site, name));
    const compressed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzip += compressed;
    return `${name} ${bytes.length} (${compressed} gzip)`;
  });
  return { files, raw, gzip };
}

// Each timed fade in the page's log of sleeps: 26 sleeps of 50 ms one after
// the other (the console's pacing never asks for 50 ms; a key typed ahead
// puts two fades back to back), from the start of the first to the waking
// of the last; and how late each of them woke.
function fades(sleeps) {
  const durations = [], lateness = [];
  const isStep = ([started, deadline]) => Math.abs(deadline - started - 50) < 0.5;
  for (let i = 0; i < sleeps.length; ++i) {
    let j = i;
    while (j < sleeps.length && isStep(sleeps[j])) ++j;
    if (j > i && (j - i) % 26 === 0) {
      for (let first = i; first < j; first += 26) durations.push(sleeps[first + 25][2] - sleeps[first][0]);
      for (let k = i; k < j; ++k) lateness.push(sleeps[k][2] - sleeps[k][1]);
    }
    i = Math.max(i, j);
  }
  return { durations, lateness: lateness.sort((a, b) => a - b) };
}

async function firstFrameTimes(puppeteer, server) {
  const browser = await common.launch(puppeteer, chromium);
  const times = [];
  try {
    for (let n = 0; n < loads; ++n) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(common.siteUrl(server));
      await common.until(page, "window.presentation.firstFrameMs !== null", "the first frame");
      times.push(await page.evaluate(() => window.presentation.firstFrameMs));
      await context.close();
    }
  } finally {
    await browser.close();
  }
  return times.sort((a, b) => a - b);
}

// The whole show with a tap at every wait, screenshots along the way.
async function wholeShow(puppeteer, server, width, height, shots) {
  const browser = await common.launch(puppeteer, chromium, width, height);
  try {
    const page = await browser.newPage();
    await page.goto(common.siteUrl(server));
    for (let wait = 1; wait <= 5; ++wait) {
      await common.until(page, `window.presentation.keyWaits === ${wait} && window.presentation.waitingForKey`,
                         `key wait ${wait}`);
      await page.screenshot({ path: path.join(shots, `page-${width}x${height}-wait-${wait}.png`) });
      await page.mouse.click(width / 2, height / 2);
    }
    await common.until(page, "window.presentation.ended && window.presentation.cursorOn", "the end");
    await new Promise(resolve => setTimeout(resolve, 1600));  // the watch-again link fades in
    // With the cursor on, as the snapshots show it: a screenshot during which no frame was drawn.
    for (let attempt = 0; attempt < 20; ++attempt) {
      await common.until(page, "window.presentation.cursorOn", "the cursor");
      const before = await page.evaluate(() => window.presentation.framesDrawn);
      await page.screenshot({ path: path.join(shots, `page-${width}x${height}-end.png`) });
      const after = await page.evaluate(() => [window.presentation.framesDrawn, window.presentation.cursorOn]);
      if (after[0] === before && after[1]) break;
    }
    return await page.evaluate(() => window.presentation);
  } finally {
    await browser.close();
  }
}

// The whole show with a key pressed every `intervalMs` (the waits end at
// once, keys are typed ahead): how late the fade steps woke meanwhile.
async function showUnderKeys(puppeteer, server, intervalMs) {
  const browser = await common.launch(puppeteer, chromium);
  try {
    const page = await browser.newPage();
    await page.goto(common.siteUrl(server));
    await common.until(page, "window.presentation.firstFrameMs !== null", "the first frame");
    const start = Date.now();
    let presses = 0;
    while (!(await page.evaluate(() => window.presentation.ended)) && Date.now() - start < 120000) {
      await page.keyboard.press("KeyA");
      const left = start + ++presses * intervalMs - Date.now();
      if (left > 0) await new Promise(resolve => setTimeout(resolve, left));
    }
    return { presses, ...fades(await page.evaluate(() => window.presentation.sleeps)) };
  } finally {
    await browser.close();
  }
}

(async () => {
  fs.mkdirSync(out, { recursive: true });
  const puppeteer = common.loadPuppeteer(driverDir);
  const server = await common.serve(site);
  try {
    const sizes = transferSizes();
    console.log(`transfer: ${sizes.raw} bytes, ${sizes.gzip} gzip-compressed (${sizes.files.join(", ")})`);
    const times = await firstFrameTimes(puppeteer, server);
    const median = (times[loads / 2 - 1] + times[loads / 2]) / 2;
    console.log(`first frame after page load: median ${median.toFixed(1)} ms of ${loads} loads ` +
                `(${times.map(t => t.toFixed(1)).join(" ")})`);
    const [desktop] = await Promise.all([wholeShow(puppeteer, server, 1280, 720, out),
                                         wholeShow(puppeteer, server, 390, 844, out)]);
    const { durations, lateness } = fades(desktop.sleeps);
    const at = q => lateness[Math.min(lateness.length - 1, Math.floor(q * lateness.length))].toFixed(2);
    console.log(`${durations.length} timed fades, start to end on the page's clock (ms): ` +
                `${durations.map(d => d.toFixed(1)).join(" ")}; worst ${Math.max(...durations).toFixed(1)} ms; ` +
                `steps woke late by p50 ${at(0.5)} ms, p99 ${at(0.99)} ms, max ${at(1)} ms`);
    for (const intervalMs of [20, 300]) {
      const keyed = await showUnderKeys(puppeteer, server, intervalMs);
      const l = keyed.lateness, q = p => l[Math.min(l.length - 1, Math.floor(p * l.length))].toFixed(2);
      console.log(`a key every ${intervalMs} ms (${keyed.presses} keys): ${l.length} fade steps woke late by ` +
                  `p50 ${q(0.5)} ms, p99 ${q(0.99)} ms, max ${q(1)} ms`);
    }
    console.log(`heap top ${desktop.heapAtStart} at the first frame, ${desktop.heapAtEnd} at the end; ` +
                `memory ${desktop.memoryAtStart} bytes, ${desktop.memoryAtEnd} at the end`);
    console.log(`screenshots in ${out}`);
  } finally {
    server.close();
  }
})().catch(error => {
  console.error(error.message || error);
  process.exit(1);
});
