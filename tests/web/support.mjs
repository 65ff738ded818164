// Drives the browser build as a phone's player would: Debian's Chromium, headless, with a phone's screen, touch
// and user agent; touches go through the DevTools protocol, so the page sees real touch events.
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import zlib from "node:zlib";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { before, after } from "node:test";
import puppeteer from "puppeteer-core";

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
export const site = process.env.GRUMPEL_WEB_SITE || path.join(repo, "build-web", "site");

export const phone = {
  viewport: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: false },
  userAgent:
    "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0.0.0 Mobile Safari/537.36",
};

// Chromium from PATH (or $CHROMIUM): users' browsers live in different places.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch (e) {}
  }
  throw new Error("no Chromium on PATH: install Debian's chromium (scripts/install-deps) or set CHROMIUM");
}

// The page served as a host would serve it (scripts/serve-web on a free port), from `root`.
export async function startServer(root = site) {
  const child = spawn(path.join(repo, "scripts", "serve-web"), ["--port", "0", "--root", root], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const url = await new Promise((resolve, reject) => {
    let text = "";
    child.stdout.on("data", (chunk) => {
      text += chunk;
      const m = /on (http:\S+)/.exec(text);
      if (m) resolve(m[1]);
    });
    child.on("exit", (code) => reject(new Error(`serve-web exited with ${code}`)));
  });
  return { url, stop: () => child.kill("SIGTERM") };
}

export function tempProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), "grumpel-web-"));
}

export async function launch(profileDir = tempProfile(), extraArgs = []) {
  const args = [...extraArgs,
    "--headless=new", "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
    "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist",
    "--autoplay-policy=user-gesture-required",
  ];
  // Chromium refuses to start as root with its sandbox; users are not root, so only then is it turned off.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, userDataDir: profileDir, args, protocolTimeout: 120000,
  });
  return { browser, profileDir };
}

// Opens the game in a phone-shaped tab; `query` is the command line as the page's address carries it;
// `prepare(page)` runs before the page loads.
export async function openGame(browser, base, query = "", device = phone, prepare = null) {
  const page = await browser.newPage();
  await page.emulate(device);
  if (prepare) await prepare(page);
  const log = [];
  page.on("console", (message) => log.push(message.text()));
  page.on("pageerror", (error) => log.push("pageerror: " + error.message));
  await page.goto(base + (query ? "?" + query : ""), { waitUntil: "load" });
  const cdp = await page.createCDPSession();
  return { page, log, cdp };
}

// What the game says of itself (its state, the throw count, where a named button can be touched), or null
// before it runs.
export async function probe(page, button = "") {
  return page.evaluate((name) => {
    if (!window.Module || !Module.calledRun || !Module.ccall) return null;
    return JSON.parse(Module.ccall("grumpel_probe", "string", ["string"], [name]));
  }, button);
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until the game's probe satisfies `until` (given the probe for `button`); fails after `seconds`.
export async function waitFor(page, until, { button = "", seconds = 30, what = "the game" } = {}) {
  const deadline = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < deadline) {
    last = await probe(page, button);
    if (last && until(last)) return last;
    await sleep(100);
  }
  throw new Error(`timed out after ${seconds} s waiting for ${what}; last probe: ${JSON.stringify(last)}`);
}

// Drawable pixels per CSS pixel: what the page's touches are measured in against what the game sees.
export async function pixelRatio(page) {
  return page.evaluate(() => document.getElementById("canvas").width / document.getElementById("canvas").clientWidth);
}

export async function touch(cdp, type, points) {
  await cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 8, radiusY: 8, force: 1 })),
  });
}

export async function tap(cdp, at) {
  await touch(cdp, "touchStart", [at]);
  await sleep(60);
  await touch(cdp, "touchEnd", []);
}

// A quick flick, as a thumb makes one: down, a few moves, up. The events are queued at once, a frame's time
// apart in their timestamps, so a page whose frames are slow (a software renderer) still gets a quick flick.
export async function flick(cdp, from, to, { steps = 4 } = {}) {
  const sends = [touch(cdp, "touchStart", [from])];
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    sends.push(touch(cdp, "touchMove", [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }]));
  }
  sends.push(touch(cdp, "touchEnd", []));
  await Promise.all(sends);
}

// Touches the middle of the named button once it can be touched.
export async function tapButton(page, cdp, name, seconds = 30) {
  const state = await waitFor(page, (p) => p.button, { button: name, seconds, what: `button '${name}'` });
  const ratio = await pixelRatio(page);
  await tap(cdp, { x: state.button[0] / ratio, y: state.button[1] / ratio });
}

export const shotsDir = path.join(repo, "build-web", "test-shots");
export async function shot(page, name) {
  fs.mkdirSync(shotsDir, { recursive: true });
  const file = path.join(shotsDir, name + ".png");
  await page.screenshot({ path: file });
  return file;
}
export { puppeteer };

// A page server and a browser started before a test file's tests and stopped after them: { url, browser }.
export function sharedBrowser() {
  const shared = {};
  before(async () => {
    shared.server = await startServer();
    shared.url = shared.server.url;
    ({ browser: shared.browser } = await launch());
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.stop();
  });
  return shared;
}

// The files of the game's data folder as the browser keeps them (IndexedDB), read on a page of the same origin
// that runs no game: { path: Buffer }.
export const dataRoot = "/home/web_user/.local/share";
export async function storedFiles(browser, base) {
  const page = await browser.newPage();
  await page.goto(base + "storage-check", { waitUntil: "load" });  // a 404 page: the origin, no game
  const files = await page.evaluate((root) => new Promise((resolve, reject) => {
    const open = indexedDB.open(root);
    open.onerror = () => reject(open.error);
    open.onupgradeneeded = () => open.result.createObjectStore("FILE_DATA");  // nothing stored yet
    open.onsuccess = () => {
      const result = {};
      const cursor = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return resolve(result);
        if (c.value.contents) {
          let text = "";
          for (const byte of c.value.contents) text += String.fromCharCode(byte);
          result[c.key] = btoa(text);
        }
        c.continue();
      };
      cursor.onerror = () => reject(cursor.error);
    };
  }), dataRoot);
  await page.close();
  return Object.fromEntries(Object.entries(files).map(([k, v]) => [k, Buffer.from(v, "base64")]));
}

// A PNG read as the game writes them: { width, height, bitDepth, colorType, rgba } with rgba top row first;
// throws on anything that is not a whole, valid PNG.
export function readPng(bytes) {
  const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
  if (!bytes.subarray(0, 8).equals(signature)) throw new Error("not a PNG");
  let at = 8, header = null, ended = false;
  const data = [];
  while (at + 12 <= bytes.length) {
    const length = bytes.readUInt32BE(at), type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (zlib.crc32 && zlib.crc32(bytes.subarray(at + 4, at + 8 + length)) !== bytes.readUInt32BE(at + 8 + length))
      throw new Error(`bad CRC in ${type}`);
    if (type === "IHDR")
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), bitDepth: body[8], colorType: body[9], interlace: body[12] };
    if (type === "IDAT") data.push(body);
    at += 12 + length;
    if (type === "IEND") { ended = true; break; }
  }
  if (!header || !ended) throw new Error("a PNG cut short");
  const { width, height, bitDepth, colorType } = header;
  if (bitDepth !== 8 || colorType !== 6 || header.interlace) return { ...header, rgba: null };
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * 4, rgba = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rgba.subarray(y * stride, (y + 1) * stride), up = y ? rgba.subarray((y - 1) * stride, y * stride) : null;
    for (let x = 0; x < stride; x++) {
      const a = x >= 4 ? out[x - 4] : 0, b = up ? up[x] : 0, c = up && x >= 4 ? up[x - 4] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = v & 255;
    }
  }
  return { ...header, rgba };
}

// The hash the game's probe gives a texture's pixels (FNV-1a over RGBA, bottom row first).
export function pixelHash({ width, height, rgba }) {
  let hash = 2166136261;
  for (let y = height - 1; y >= 0; y--)
    for (let i = y * width * 4; i < (y + 1) * width * 4; i++) hash = Math.imul(hash ^ rgba[i], 16777619) >>> 0;
  return hash;
}

// Chromium's fake camera plays a Y4M file: one made from the photograph of the desktop's tests (a crop of a
// portrait that Debian's python3-skimage ships), decoded by the browser itself, in 4:2:0 as cameras give.
export const fixtures = path.join(repo, "tests", "fixtures");
export async function cameraVideo(browser, photo = path.join(fixtures, "face-photo.jpg")) {
  const out = path.join(repo, "build-web", "test-media", path.basename(photo, path.extname(photo)) + ".y4m");
  if (fs.existsSync(out) && fs.statSync(out).mtimeMs >= fs.statSync(photo).mtimeMs) return out;
  const page = await browser.newPage();
  const { width, height, data } = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = "data:image/jpeg;base64," + b64;
    await img.decode();
    const canvas = document.createElement("canvas");
    canvas.width = img.width & ~1;
    canvas.height = img.height & ~1;
    const g = canvas.getContext("2d");
    g.drawImage(img, 0, 0);
    const pixels = g.getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < pixels.length; i += 8192) text += String.fromCharCode(...pixels.subarray(i, i + 8192));
    return { width: canvas.width, height: canvas.height, data: btoa(text) };
  }, fs.readFileSync(photo).toString("base64"));
  await page.close();
  const rgba = Buffer.from(data, "base64");
  const Y = Buffer.alloc(width * height), U = Buffer.alloc((width * height) / 4), V = Buffer.alloc((width * height) / 4);
  const clamp = (v) => Math.max(0, Math.min(255, Math.round(v)));
  for (let i = 0; i < width * height; i++)
    Y[i] = clamp(16 + 0.257 * rgba[4 * i] + 0.504 * rgba[4 * i + 1] + 0.098 * rgba[4 * i + 2]);
  for (let y = 0; y < height; y += 2)
    for (let x = 0; x < width; x += 2) {
      let r = 0, g = 0, b = 0;
      for (const i of [y * width + x, y * width + x + 1, (y + 1) * width + x, (y + 1) * width + x + 1]) {
        r += rgba[4 * i] / 4; g += rgba[4 * i + 1] / 4; b += rgba[4 * i + 2] / 4;
      }
      const j = (y / 2) * (width / 2) + x / 2;
      U[j] = clamp(128 - 0.148 * r - 0.291 * g + 0.439 * b);
      V[j] = clamp(128 + 0.439 * r - 0.368 * g - 0.071 * b);
    }
  fs.mkdirSync(path.dirname(out), { recursive: true });
  fs.writeFileSync(out, Buffer.concat([Buffer.from(`YUV4MPEG2 W${width} H${height} F30:1 Ip A1:1 C420jpeg\nFRAME\n`), Y, U, V]));
  return out;
}

// The camera permission of the page's origin as a player would answer the browser's prompt.
export async function answerCamera(browser, base, setting) {
  const cdp = await browser.target().createCDPSession();
  await cdp.send("Browser.setPermission", { permission: { name: "camera" }, setting, origin: new URL(base).origin });
  await cdp.detach();
}
