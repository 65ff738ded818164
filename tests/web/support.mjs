// Drives the browser build as a phone's player would: Debian's Chromium, headless, with a phone's screen, touch
// and user agent; touches go through the DevTools protocol, so the page sees real touch events.
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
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

// The page served as a host would serve it (scripts/serve-web on a free port).
export async function startServer() {
  const child = spawn(path.join(repo, "scripts", "serve-web"), ["--port", "0", "--root", site], {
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

export async function launch(profileDir = tempProfile()) {
  const args = [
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

// Opens the game in a phone-shaped tab; `query` is the command line as the page's address carries it.
export async function openGame(browser, base, query = "", device = phone) {
  const page = await browser.newPage();
  await page.emulate(device);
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
