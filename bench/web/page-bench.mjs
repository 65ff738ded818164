// The browser build against the desktop build, in one run, round by round:
// - the level-1 frame (an autoplay's fixed frames, each drawn) in Chromium against the desktop window at the same
//   size, both on Mesa's llvmpipe with the same rasteriser threads (Chromium's WebGL through ANGLE over Mesa's
//   EGL); goal: at most 1.5 times;
// - navigation to the main menu, and on into level 1's scene, on loopback against the desktop program's start-up
//   to the same point; goal: at most 2 times;
// - the bytes a first visit transfers with compression, file by file; goal: at most 8 MB.
// Usage: node bench/web/page-bench.mjs [--rounds N]; needs build/ (make build), build-web/site (make web), Xvfb.
import { spawn } from "node:child_process";
import path from "node:path";
import { chromiumPath, puppeteer, repo, startServer, tempProfile } from "../../tests/web/support.mjs";

const rounds = Number(process.argv[process.argv.indexOf("--rounds") + 1] || 5);
const size = { width: 540, height: 960 };
const threads = "2";
const grumpel = path.join(repo, "build", "bin", "grumpel");
const env = { ...process.env, LP_NUM_THREADS: threads, SDL_AUDIODRIVER: "dummy" };

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}
const range = (v) => `[${Math.min(...v).toFixed(2)}..${Math.max(...v).toFixed(2)}]`;

// Runs the desktop program under Xvfb; resolves with its output and the seconds until `marker` showed in it.
function desktop(args, marker) {
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const child = spawn("xvfb-run", ["-a", "-s", "-screen 0 1280x1024x24", grumpel, ...args], { env, detached: true });
    let out = "", seen = null;
    const read = (chunk) => {
      out += chunk;
      if (seen === null && marker && marker.test(out)) {
        seen = (performance.now() - started) / 1000;
        process.kill(-child.pid, "SIGTERM");  // the program and its X server
      }
    };
    child.stdout.on("data", read);
    child.stderr.on("data", read);
    child.on("exit", () => (marker && seen === null ? reject(new Error("desktop run: no " + marker + "\n" + out)) : resolve({ out, seen })));
  });
}

async function browserRun(url, marker, { network = false } = {}) {
  const profile = tempProfile();
  const args = ["--headless=new", "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--disable-quic", "--use-gl=angle", "--use-angle=gl-egl", "--ignore-gpu-blocklist"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir: profile, args, env, protocolTimeout: 300000 });
  try {
    const page = await browser.newPage();
    await page.setViewport({ ...size, deviceScaleFactor: 1 });
    const files = new Map();
    if (network) {
      const cdp = await page.createCDPSession();
      await cdp.send("Network.enable");
      await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
      const urls = new Map();
      cdp.on("Network.responseReceived", (e) => urls.set(e.requestId, { url: e.response.url, encoding: e.response.headers["content-encoding"] || e.response.headers["Content-Encoding"] }));
      cdp.on("Network.loadingFinished", (e) => {
        const r = urls.get(e.requestId);
        if (r) files.set(path.basename(new URL(r.url).pathname) || "index.html", { bytes: e.encodedDataLength, encoding: r.encoding || "none" });
      });
    }
    const lines = [];
    let seen = null;
    const started = performance.now();
    const done = new Promise((resolve) => page.on("console", (m) => {
      lines.push(m.text());
      if (seen === null && marker.test(lines.join("\n"))) {
        seen = (performance.now() - started) / 1000;
        resolve();
      }
    }));
    await page.goto(url, { waitUntil: "load" });
    await Promise.race([done, new Promise((_, reject) => setTimeout(() => reject(new Error("page: no " + marker)), 240000))]);
    return { out: lines.join("\n"), seen, files };
  } finally {
    await browser.close();
  }
}

const perFrame = (out) => {
  const m = /frames=(\d+) sim_s=[\d.]+ wall_s=([\d.]+)/.exec(out);
  if (!m) throw new Error("no autoplay line in:\n" + out.slice(-2000));
  return (1000 * Number(m[2])) / Number(m[1]);
};

const server = await startServer();
const frame = { web: [], desktop: [], ratio: [] };
const start = { web: [], desktop: [], ratio: [] };
let files = null;
try {
  for (let round = 0; round < rounds; round++) {
    // A screenshot run's fixed frames follow each other unpaced: the cost of a frame, not the display's pace.
    const unpaced = ["--autoplay", "--levels", "1", "--frames", "900", "--screenshot", "/tmp/grumpel-bench.png"];
    const d = perFrame((await desktop(["--window", `${size.width}x${size.height}`, "--msaa", "0", "--no-ads", ...unpaced], /level=1 result/)).out);
    const w = perFrame((await browserRun(server.url + "?no-ads&msaa=0&autoplay&levels=1&frames=900&screenshot=/tmp/grumpel-bench.png", /level=1 result/)).out);
    frame.web.push(w), frame.desktop.push(d), frame.ratio.push(w / d);
    const ds = (await desktop(["--window", `${size.width}x${size.height}`, "--msaa", "0", "--no-ads", "--level", "1"], /Scene 'Garden' loaded/)).seen;
    const page = await browserRun(server.url + "?no-ads&msaa=0&level=1", /Scene 'Garden' loaded/, { network: round === 0 });
    if (round === 0) files = page.files;
    start.web.push(page.seen), start.desktop.push(ds), start.ratio.push(page.seen / ds);
    console.error(`round ${round + 1}/${rounds}: frame ${w.toFixed(2)} / ${d.toFixed(2)} ms, start ${page.seen.toFixed(2)} / ${ds.toFixed(2)} s`);
  }
} finally {
  server.stop();
}

console.log(`level-1 frame at ${size.width}x${size.height}, llvmpipe, ${threads} threads, ${rounds} rounds (median [range]):`);
console.log(`  browser ${median(frame.web).toFixed(2)} ms ${range(frame.web)}, desktop ${median(frame.desktop).toFixed(2)} ms ${range(frame.desktop)}`);
console.log(`  x_desktop_frame ${median(frame.ratio).toFixed(2)} ${range(frame.ratio)} (goal <= 1.5)`);
console.log(`start-up to level 1's scene (the menu's 1 s wait included):`);
console.log(`  browser ${median(start.web).toFixed(2)} s ${range(start.web)}, desktop ${median(start.desktop).toFixed(2)} s ${range(start.desktop)}`);
console.log(`  x_desktop_start ${median(start.ratio).toFixed(2)} ${range(start.ratio)} (goal <= 2)`);
let total = 0;
console.log("first visit, transferred with compression:");
for (const [name, f] of [...files.entries()].sort((a, b) => b[1].bytes - a[1].bytes)) {
  total += f.bytes;
  console.log(`  ${name.padEnd(16)} ${(f.bytes / 1e6).toFixed(2).padStart(6)} MB (${f.encoding})`);
}
console.log(`  total_mb ${(total / 1e6).toFixed(2)} (goal <= 8)`);
