// What the browser test and the page figures share: the site served on an
// ephemeral port of 127.0.0.1, Debian's Chromium through puppeteer-core,
// headless runs of the program, and PNG pictures read back as RGBA.
"use strict";
const { createRequire } = require("node:module");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const zlib = require("node:zlib");

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm" };

// Serves SITE at /; under /no-wasm/ the same files, the module missing.
function serve(site) {
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, "http://here").pathname);
    const noWasm = name.startsWith("/no-wasm/");
    if (noWasm) name = name.slice("/no-wasm".length);
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site) || (noWasm && name.endsWith(".wasm")) || !fs.existsSync(file)) {
      response.writeHead(404, { "content-type": "text/plain" });
      response.end("not found");
      return;
    }
    response.writeHead(200, { "content-type": types[path.extname(file)] || "application/octet-stream",
                              "cache-control": "no-store" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function siteUrl(server, query = "", folder = "/") {
  return `http://127.0.0.1:${server.address().port}${folder}${query}`;
}

function loadPuppeteer(driverDir) {
  return createRequire(path.join(driverDir, "package.json"))("puppeteer-core");
}

async function launch(puppeteer, chromium, width = 1280, height = 720) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    defaultViewport: { width, height },
    // Root has no sandbox, a container a small /dev/shm; nothing is fetched from outside 127.0.0.1.
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run", "--disable-background-networking",
           "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
           "--disable-backgrounding-occluded-windows", "--disable-extensions", "--mute-audio"],
  });
}

// Runs the program headless; its snapshots go to DIR, its trace to DIR/trace.txt.
function headless(presentation, dir, args) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  let code = 0;
  try {
    execFileSync(presentation, ["--headless", "--snapshots", dir, "--trace", path.join(dir, "trace.txt"), ...args],
                 { stdio: ["ignore", "ignore", "inherit"] });
  } catch (error) {
    if (typeof error.status !== "number") throw error;
    code = error.status;
  }
  return { code, trace: fs.readFileSync(path.join(dir, "trace.txt"), "utf8").trim().split("\n") };
}

// An 8-bit RGB or RGBA PNG, not interlaced, as RGBA bytes.
function readPng(file) {
  const data = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, channels = 0;
  const compressed = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at), type = data.toString("latin1", at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) throw new Error(`${file}: unexpected PNG form`);
      channels = colour === 2 ? 3 : 4;
    } else if (type === "IDAT") {
      compressed.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const stride = width * channels, rgba = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = (line[i] + predicted) & 0xFF;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) rgba[(y * width + x) * 4 + k] = row[x * channels + k];
      rgba[(y * width + x) * 4 + 3] = channels === 4 ? row[x * channels + 3] : 255;
    }
    [previous, row] = [row, previous];
  }
  return { width, height, rgba };
}

// Polls the page until `predicate` (run in the page) holds.
async function until(page, predicate, what, timeoutMs = 30000) {
  try {
    await page.waitForFunction(predicate, { timeout: timeoutMs, polling: 20 });
  } catch (error) {
    const state = await page.evaluate(() => {
      const s = window.presentation || {};
      return JSON.stringify({ keyWaits: s.keyWaits, waiting: s.waitingForKey, ended: s.ended, line: s.line });
    }).catch(() => "(no page)");
    throw new Error(`${what}: not reached in ${timeoutMs} ms (page: ${state})`);
  }
}

module.exports = { serve, siteUrl, loadPuppeteer, launch, headless, readPng, until };
