// Recorded MP4 and WebM in Chromium: a <video> element shows each 4:3 (720 × 540)
// and plays it to its end, and the frame at the first key wait, grabbed into
// a canvas, is the headless snapshot of that wait within 35 dB (luma). Chromium is driven over its
// DevTools pipe; no package beyond Node.js itself.
//   node record_chromium_test.cjs PRESENTATION CHROMIUM WORK_DIR
"use strict";
const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");

const [presentation, chromium, work] = process.argv.slice(2);
const holdS = 0.5;

function fail(message) {
  console.error("FAIL: " + message);
  process.exit(1);
}

fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(work, { recursive: true });
execFileSync(presentation, ["--headless", "--snapshots", path.join(work, "snap")]);
const formats = ["mp4", "webm"];
for (const format of formats)
  execFileSync(presentation, ["--record", path.join(work, "show." + format), "--hold", String(holdS),
                              "--trace", path.join(work, "trace.txt")]);
const trace = fs.readFileSync(path.join(work, "trace.txt"), "utf8").trim().split("\n");
const firstKeyS = Number(trace.find(line => line.includes(" readKey ")).split(" ")[0]) / 1000;
// The trace ends with the exit, after the last picture has been held.
const showS = Number(trace[trace.length - 1].split(" ")[0]) / 1000;

fs.writeFileSync(path.join(work, "play.html"), `<!doctype html><body>
<video id="video" muted playsinline></video>
<img id="snapshot" src="snap/wait-1.png">
<script>
function pixels(source, width, height) {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext("2d");
  context.drawImage(source, 0, 0, width, height);
  return { data: context.getImageData(0, 0, width, height).data, url: canvas.toDataURL("image/png") };
}
function lumaPsnr(a, b) {
  let sum = 0;
  for (let i = 0; i < a.length; i += 4) {
    const d = 0.2126 * (a[i] - b[i]) + 0.7152 * (a[i + 1] - b[i + 1]) + 0.0722 * (a[i + 2] - b[i + 2]);
    sum += d * d;
  }
  return sum === 0 ? 99 : 10 * Math.log10(255 * 255 / (sum / (a.length / 4)));
}
window.played = new Promise((resolve) => {
  const video = document.getElementById("video");
  video.addEventListener("error", () => resolve({ error: "video error " + (video.error && video.error.code) }));
  video.addEventListener("ended", () => {
    const duration = video.duration, at = video.currentTime;
    video.addEventListener("seeked", () => {
      const snapshot = document.getElementById("snapshot");
      // Shown 4:3 (its sample aspect ratio), drawn back at the size it was coded.
      const got = pixels(video, snapshot.naturalWidth, snapshot.naturalHeight);
      const want = pixels(snapshot, snapshot.naturalWidth, snapshot.naturalHeight);
      resolve({ ended: true, duration, at, width: video.videoWidth, height: video.videoHeight,
                psnr: lumaPsnr(got.data, want.data), frame: got.url });
    }, { once: true });
    video.currentTime = ${firstKeyS - holdS / 2};
  });
  video.src = location.search.slice(1);
  video.playbackRate = 8;
  video.play().catch((e) => resolve({ error: "play: " + e }));
});
</script></body>`);

// The DevTools protocol over fds 3 (to Chromium) and 4 (from it), NUL-separated JSON.
const browser = spawn(chromium, ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--mute-audio",
                                 "--autoplay-policy=no-user-gesture-required", "--allow-file-access-from-files",
                                 "--remote-debugging-pipe", "about:blank"],
                      { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });
const timer = setTimeout(() => { browser.kill(); fail("Chromium did not finish within 60 s"); }, 60000);
let nextId = 1, received = "";
const waiting = new Map();
browser.stdio[4].on("data", (chunk) => {
  received += chunk.toString();
  let end;
  while ((end = received.indexOf("\0")) >= 0) {
    const message = JSON.parse(received.slice(0, end));
    received = received.slice(end + 1);
    if (message.id && waiting.has(message.id)) {
      waiting.get(message.id)(message);
      waiting.delete(message.id);
    }
  }
});
function send(method, params = {}, sessionId = undefined) {
  const id = nextId++;
  browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + "\0");
  return new Promise((resolve) => waiting.set(id, resolve));
}

(async () => {
  for (const format of formats) {
    const url = "file://" + path.resolve(work, "play.html") + "?show." + format;
    const { result: { targetId } } = await send("Target.createTarget", { url });
    const { result: { sessionId } } = await send("Target.attachToTarget", { targetId, flatten: true });
    let outcome;
    for (let tries = 0; tries < 50; ++tries) {  // until the page has defined its promise
      const reply = await send("Runtime.evaluate", { expression: "window.played", awaitPromise: true,
                                                     returnByValue: true }, sessionId);
      outcome = reply.result && reply.result.result && reply.result.result.value;
      if (outcome) break;
      await new Promise((r) => setTimeout(r, 100));
    }
    if (!outcome) fail(format + ": the page gave no result");
    if (outcome.error) fail(format + ": " + outcome.error);
    const frame = path.join(work, "frame-" + format + ".png");
    fs.writeFileSync(frame, Buffer.from(outcome.frame.split(",")[1], "base64"));
    console.log(`${format} played to the end: ${outcome.at.toFixed(3)} of ${outcome.duration.toFixed(3)} s ` +
                `(show ${showS.toFixed(3)} s), shown ${outcome.width}x${outcome.height}; ` +
                `frame at the first key wait: ${outcome.psnr.toFixed(1)} dB luma (${frame})`);
    if (Math.abs(outcome.duration - showS) > 0.05) fail(format + " lasts " + outcome.duration + " s, the show " + showS);
    if (outcome.width !== 720 || outcome.height !== 540)
      fail(format + " shows as " + outcome.width + "x" + outcome.height + ", not 4:3");
    if (!(outcome.psnr >= 35)) fail(format + ": the grabbed frame is " + outcome.psnr.toFixed(1) + " dB from the snapshot");
  }
  clearTimeout(timer);
  browser.kill();
})();
