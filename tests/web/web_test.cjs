// The web page in Debian's Chromium, headless: at every key wait and at the
// end the canvas holds exactly the headless snapshot's picture of the same
// wait; keys typed in the page reach the program as the same key codes as
// the same keys given to a headless run; the show allocates no memory once
// started; bad page parameters and a missing module are one plain line.
//   node web_test.cjs SITE PRESENTATION DRIVER_DIR CHROMIUM WORK_DIR
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const common = require("./common.cjs");

const [site, presentation, driverDir, chromium, work] = process.argv.slice(2);

// Typed when the page blocks for its Nth key wait (1-based); "tap" clicks the page.
const scenarios = [
  { name: "vga", query: "?trace", keys: ["KeyA", "ArrowUp", null, "Space", "tap"], script: "a up space space",
    args: [], exitCode: 0 },
  { name: "ega", query: "?adapter=ega&trace", keys: ["tap", "tap", "tap", "tap", "tap"], script: "",
    args: ["--adapter", "ega"], exitCode: 0 },
  // From 50-row text; the letter is typed as soon as the page has loaded,
  // before the first screen has ended.
  { name: "break", query: "?start-mode=103&trace", early: "KeyA", keys: [null, "Control+KeyC"],
    script: "a break", args: ["--start-mode", "103"], exitCode: 255 },
];

function readKeyCodes(trace) {
  return trace.filter(line => / readKey /.test(line)).map(line => line.split(" ")[2]);
}

async function press(page, key) {
  if (key === "tap") {
    await page.mouse.click(200, 200);
  } else if (key.startsWith("Control+")) {
    await page.keyboard.down("Control");
    await page.keyboard.press(key.slice("Control+".length));
    await page.keyboard.up("Control");
  } else {
    await page.keyboard.press(key);
  }
}

async function canvasAt(page, name) {
  const base64 = await page.evaluate(name => {
    const data = window.presentation.canvasAt[name];
    if (!data) return null;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  }, name);
  return base64 === null ? null : Buffer.from(base64, "base64");
}

function assertSamePicture(canvas, pngFile, what) {
  const expected = common.readPng(pngFile);
  assert.ok(canvas, `${what}: the page kept no canvas`);
  assert.equal(canvas.length, expected.rgba.length, `${what}: the canvas is not ${expected.width}x${expected.height}`);
  if (!canvas.equals(expected.rgba)) {
    let differing = 0, first = -1;
    for (let i = 0; i < canvas.length; i += 4) {
      if (canvas.readUInt32LE(i) !== expected.rgba.readUInt32LE(i)) {
        if (first < 0) first = i / 4;
        ++differing;
      }
    }
    assert.fail(`${what}: ${differing} pixels differ from ${pngFile}, the first at ` +
                `(${first % expected.width}, ${Math.floor(first / expected.width)})`);
  }
}

async function runScenario(puppeteer, server, scenario) {
  const expected = common.headless(presentation, path.join(work, scenario.name),
                                   [...scenario.args, ...(scenario.script ? ["--keys", scenario.script] : [])]);
  const browser = await common.launch(puppeteer, chromium);
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", error => errors.push(String(error)));
    page.on("console", message => { if (message.type() === "error") errors.push(message.text()); });
    await page.goto(common.siteUrl(server, scenario.query));
    if (scenario.early) await press(page, scenario.early);
    for (let wait = 1; wait <= scenario.keys.length; ++wait) {
      const key = scenario.keys[wait - 1];
      if (key === null) continue;  // the wait is served by a key typed before
      await common.until(page, `window.presentation.keyWaits === ${wait} && window.presentation.waitingForKey`,
                         `${scenario.name}: key wait ${wait}`);
      await press(page, key);
    }
    await common.until(page, "window.presentation.ended && window.presentation.canvasAt.end",
                       `${scenario.name}: the end`);
    const state = await page.evaluate(() => window.presentation);
    assert.equal(expected.code, scenario.exitCode, `${scenario.name}: the headless run's exit code`);
    assert.equal(state.exitCode, expected.code, `${scenario.name}: exit code`);
    assert.equal(state.line, null, `${scenario.name}: the page shows a line`);
    assert.deepEqual(errors, [], `${scenario.name}: errors in the page`);
    assert.deepEqual(readKeyCodes(state.trace), readKeyCodes(expected.trace),
                     `${scenario.name}: the key codes the program read`);
    const waits = fs.readdirSync(path.join(work, scenario.name)).filter(name => /^wait-\d+\.png$/.test(name)).length;
    assert.equal(state.keyWaits, waits, `${scenario.name}: key waits`);
    for (let wait = 1; wait <= waits; ++wait)
      assertSamePicture(await canvasAt(page, `wait-${wait}`), path.join(work, scenario.name, `wait-${wait}.png`),
                        `${scenario.name}: key wait ${wait}`);
    assertSamePicture(await canvasAt(page, "end"), path.join(work, scenario.name, "end.png"), `${scenario.name}: end`);
    assert.equal(state.heapAtEnd, state.heapAtStart, `${scenario.name}: the heap grew during the show`);
    assert.equal(state.memoryAtEnd, state.memoryAtStart, `${scenario.name}: the memory grew during the show`);
    // Watching again starts the show afresh, with the same parameters.
    assert.ok(await page.$eval("#again", link => !link.hidden), `${scenario.name}: no way to watch again`);
    await Promise.all([page.waitForNavigation(), page.click("#again")]);
    await common.until(page, "window.presentation.framesDrawn > 0 && !window.presentation.ended",
                       `${scenario.name}: the show again`);
    assert.equal(await page.evaluate(() => location.search), scenario.query, `${scenario.name}: the parameters again`);
    console.log(`${scenario.name}: ${waits} key waits and the end as the headless snapshots, key codes ` +
                readKeyCodes(state.trace).join(","));
  } finally {
    await browser.close();
  }
}

function startModeLine(quoted) {
  return `The show cannot start: the start mode \u201c${quoted}\u201d is not a video mode it knows ` +
    "(in hex: text 0 1 2 3 7, 100 to 103 with the 8\u00d78 font, 103 for 50 rows, graphics 4 5 6 D E F 10 11 12 13).";
}

// A page that cannot start the show says why in one line and nothing else.
async function checkLines(puppeteer, server) {
  const cases = [
    { folder: "/no-wasm/", query: "", line: "The show could not be loaded: presentation.wasm is missing or damaged." },
    { folder: "/", query: "?adapter=cga",
      line: "The show cannot start: the adapter \u201ccga\u201d is not one it has (vga or ega)." },
    { url: "file://" + path.join(site, "index.html"), line: "The show must be opened from a web server (make serve), not as a file." },
    // Checked whole: nothing after the value, no 0x; a long value is quoted shortened.
    { folder: "/", query: "?adapter=ega%00",
      line: "The show cannot start: the adapter \u201cega\\x00\u201d is not one it has (vga or ega)." },
    { folder: "/", query: "?start-mode=0x3", line: startModeLine("0x3") },
    { folder: "/", query: "?start-mode=zz", line: startModeLine("zz") },
    { folder: "/", query: "?start-mode=" + "3".repeat(10000), line: startModeLine("3".repeat(39) + "\u2026") },
    { folder: "/", query: "?adapter=ega&adapter=vga", line: "The show cannot start: the address gives adapter twice." },
  ];
  const browser = await common.launch(puppeteer, chromium);
  try {
    for (const { folder, query, url, line } of cases) {
      const page = await browser.newPage();
      const pageErrors = [];
      page.on("pageerror", error => pageErrors.push(String(error)));
      await page.goto(url || common.siteUrl(server, query, folder));
      const what = url || `${folder}${query}`;
      await common.until(page, "window.presentation.line !== null", `${what}: a line`, 10000);
      const shown = await page.evaluate(() => ({
        text: document.body.innerText.trim(),
        canvasHidden: document.getElementById("screen").hidden,
      }));
      assert.equal(shown.text, line, `${what}: the page's text`);
      assert.ok(shown.canvasHidden, `${what}: the canvas is still shown`);
      assert.deepEqual(pageErrors, [], `${what}: errors in the page`);
      await page.close();
    }
    console.log(`lines: ${cases.length} pages that cannot start the show say why in one line`);
  } finally {
    await browser.close();
  }
}

// The display at the largest 4:3 the window holds, in its middle, the same
// for a VGA and an EGA; a phone shows it across its width; the canvas's dots
// enlarged whole until they cover that size (the browser brings them to it
// smoothly); Alt+Enter asks for the full screen.
async function checkLayout(puppeteer, server) {
  const cases = [
    { width: 1280, height: 720, lines: 720, query: "" }, { width: 1280, height: 720, lines: 720, query: "?adapter=ega" },
    { width: 1600, height: 1000, lines: 1000, query: "" }, { width: 2000, height: 1300, lines: 1300, query: "" },
    { width: 390, height: 844, lines: 292, query: "" },
  ];
  const browser = await common.launch(puppeteer, chromium);
  try {
    const page = await browser.newPage();
    for (const { width, height, lines, query } of cases) {
      await page.setViewport({ width, height });
      await page.goto(common.siteUrl(server, query));
      await common.until(page, "window.presentation.framesDrawn > 0", `${width}x${height}: a frame`);
      const box = await page.evaluate(() => {
        const canvas = document.getElementById("screen"), rect = canvas.getBoundingClientRect();
        return { left: rect.left, top: rect.top, width: rect.width, height: rect.height,
                 backingWidth: canvas.width, backingHeight: canvas.height };
      });
      const what = `${width}x${height}${query}`;
      assert.equal(box.height, lines, `${what}: the display's height`);
      assert.ok(Math.abs(box.width - lines * 4 / 3) < 1, `${what}: not 4:3 (${box.width}x${box.height})`);
      assert.ok(Math.abs(box.left - (width - box.width) / 2) < 1 && Math.abs(box.top - (height - box.height) / 2) < 1,
                `${what}: not in the middle`);
      if (width < height) assert.ok(box.width >= width - 1, `${what}: not across the phone's width`);
      const dots = query ? [640, 350] : [720, 400];
      assert.deepEqual([box.backingWidth, box.backingHeight],
                       [dots[0] * Math.ceil(box.width / dots[0]), dots[1] * Math.ceil(box.height / dots[1])],
                       `${what}: the canvas's dots`);
    }
    await page.keyboard.down("Alt");
    await page.keyboard.press("Enter");
    await page.keyboard.up("Alt");
    await common.until(page, "document.fullscreenElement !== null", "full screen after Alt+Enter", 5000);
    console.log(`layout: ${cases.length} windows filled at 4:3, VGA and EGA alike; Alt+Enter fills the screen`);
  } finally {
    await browser.close();
  }
}

(async () => {
  const puppeteer = common.loadPuppeteer(driverDir);
  const server = await common.serve(site);
  try {
    await Promise.all([...scenarios.map(s => runScenario(puppeteer, server, s)), checkLines(puppeteer, server),
                       checkLayout(puppeteer, server)]);
  } finally {
    server.close();
  }
})().catch(error => {
  console.error(error.message || error);
  process.exit(1);
});
