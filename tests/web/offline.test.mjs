// The game as a phone keeps it: installable (its manifest and icons), and playable offline after the first
// visit; a new version published while the page is open is fetched whole and replaces the old copy whole,
// and a half-published one is never taken.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { repo, site, startServer, launch, openGame, waitFor, shot, readPng } from "./support.mjs";

const dataDir = "/home/web_user/.local/share/grumpel";

// Each test serves a copy of the built page of its own, which it may publish a new version into, on a port of
// its own: an origin of its own, with its own storage and offline copy.
function copyOfSite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "grumpel-site-"));
  for (const name of fs.readdirSync(site)) fs.copyFileSync(path.join(site, name), path.join(dir, name));
  return dir;
}
const sha256 = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");

let shared;
before(async () => {
  const { browser } = await launch();
  shared = { browser };
});
after(async () => {
  await shared.browser?.close();
});

// The page's offline copy once it is whole: { version, files: { name: sha256 } } of the one cache there is.
async function offlineCopy(page) {
  return page.evaluate(async () => {
    const keys = (await caches.keys()).filter((k) => k.startsWith("grumpel-"));
    const copies = [];
    for (const key of keys) {
      const cache = await caches.open(key);
      const files = {};
      for (const request of await cache.keys()) {
        const bytes = await (await cache.match(request)).arrayBuffer();
        const digest = await crypto.subtle.digest("SHA-256", bytes);
        files[new URL(request.url).pathname.split("/").pop()] = Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
      }
      copies.push({ version: key.slice("grumpel-".length), files });
    }
    return copies;
  });
}

async function whenKept(page) {
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration && registration.active && registration.active.state === "activated" && navigator.serviceWorker.controller;
  }, { timeout: 60000, polling: 200 });
  return offlineCopy(page);
}

function filesOf(dir) {
  return Object.fromEntries(fs.readdirSync(dir).filter((n) => n !== "sw.js").sort().map((n) => [n, sha256(fs.readFileSync(path.join(dir, n)))]));
}

test("installable: the manifest names the game, its icons, portrait and the theme colour", async () => {
  const dir = copyOfSite();
  const server = await startServer(dir);
  const context = shared.browser.defaultBrowserContext();
  try {
    const { page } = await openGame(context, server.url, "no-ads");
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      return (await fetch(link.href)).json();
    });
    assert.equal(manifest.name, "Grumpel Mate");
    assert.equal(manifest.orientation, "portrait");
    assert.equal(manifest.theme_color, "#7cc7ee");
    assert.equal(manifest.id, "org.grumpelmate.GrumpelMate");
    assert.equal(manifest.start_url, "./");
    for (const icon of manifest.icons) {
      const png = readPng(fs.readFileSync(path.join(dir, icon.src)));
      assert.equal(`${png.width}x${png.height}`, icon.sizes, `${icon.src} is as large as the manifest says`);
    }
    assert.ok(manifest.icons.some((i) => i.sizes === "512x512") && manifest.icons.some((i) => i.sizes === "192x192"));
    // What the browser itself makes of it: no reason not to install.
    const cdp = await page.createCDPSession();
    const { errors } = await cdp.send("Page.getAppManifest");
    assert.deepEqual(errors, [], "the browser reads the manifest without errors");
    await whenKept(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, [], "the browser would install it");
  } finally {
    for (const page of await context.pages()) if (page.url().startsWith(server.url)) await page.close();
    server.stop();
  }
});

test("offline: after the first visit the page loads, plays a level and saves with the network cut", async () => {
  const dir = copyOfSite();
  const server = await startServer(dir);
  const context = shared.browser.defaultBrowserContext();
  try {
    const game = await openGame(context, server.url, "no-ads");
    await waitFor(game.page, (p) => p.state === 2, { what: "the main menu" });
    const [copy] = await whenKept(game.page);
    assert.deepEqual(copy.files, filesOf(dir), "every file of the game is kept, as published");

    // No network: the host is gone and the tab is offline.
    server.stop();
    await game.page.setOfflineMode(true);
    await game.page.reload({ waitUntil: "load" });
    await waitFor(game.page, (p) => p.state === 2 && p.button, { button: "Play", seconds: 60, what: "the main menu with no network" });
    await shot(game.page, "offline-start");
    // The level is played by the autoplay on a small screen, where frames come quickly.
    const log = game.log;
    await game.page.emulate({
      viewport: { width: 90, height: 160, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
      userAgent: "Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36",
    });
    await game.page.goto(server.url + `?no-ads&autoplay&levels=1&seed=3&data-dir=${dataDir}`, { waitUntil: "load" });
    await waitFor(game.page, () => log.some((l) => l.startsWith("level=1 result=won")), { seconds: 180, what: "level 1 won offline" });
    await game.page.waitForFunction(() => Module.grumpelStorage.done === Module.grumpelStorage.requested && Module.grumpelStorage.failed === 0);
    await game.page.goto(server.url + "?no-ads", { waitUntil: "load" });
    await waitFor(game.page, (p) => p.state === 2, { seconds: 60, what: "the main menu again" });
    const progress = await game.page.evaluate((d) => JSON.parse(new TextDecoder().decode(Module.FS.readFile(d + "/PlayerData.JSON"))), dataDir);
    const level1 = progress.PlayerLevels.find((l) => l.LevelID === 1);
    assert.ok(level1.Stars > 0, "the level won offline is saved");
  } finally {
    for (const page of await context.pages()) if (page.url().startsWith(server.url)) await page.close();
    server.stop();
  }
});

test("an update published while the page is open: never half taken, then fetched whole, offered, and the only copy", async () => {
  const dir = copyOfSite();
  const server = await startServer(dir);
  const context = shared.browser.defaultBrowserContext();
  try {
    const { page } = await openGame(context, server.url, "no-ads");
    await waitFor(page, (p) => p.state === 2, { what: "the main menu" });
    const [first] = await whenKept(page);

    // A new version whose worker is already published while one of its files is not yet: not taken.
    const pageJs = path.join(dir, "page.js");
    const old = fs.readFileSync(pageJs);
    fs.writeFileSync(pageJs, Buffer.concat([old, Buffer.from('\nwindow.grumpelPublished = "second";\n')]));
    execFileSync(path.join(repo, "scripts", "web-offline-cache"), [dir]);
    const updated = fs.readFileSync(pageJs);
    fs.writeFileSync(pageJs, old);
    const failed = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      const outcome = new Promise((resolve) => registration.addEventListener("updatefound", () => {
        const worker = registration.installing;
        const settled = () => ["installed", "activated", "redundant"].includes(worker.state) && resolve(worker.state);
        worker.addEventListener("statechange", settled);
        settled();
      }, { once: true }));
      await registration.update();
      return outcome;
    });
    assert.equal(failed, "redundant", "a version whose files do not match their hashes is not installed");
    assert.deepEqual(await offlineCopy(page), [first], "the copy in use stays whole");
    assert.equal(await page.$eval("#update", (bar) => bar.hidden), true, "and no reload is offered");

    // The rest is published: fetched whole beside the old copy, then offered.
    fs.writeFileSync(pageJs, updated);
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.waitForSelector("#update:not([hidden])", { timeout: 60000 });
    await shot(page, "offline-update-ready");
    const both = await offlineCopy(page);
    assert.equal(both.length, 2, "old and new copies side by side until the player reloads");
    const second = both.find((c) => c.version !== first.version);
    assert.deepEqual(second.files, filesOf(dir), "the new copy holds the new version's files, each as published");

    // The player reloads: the new version runs, and its copy is the only one.
    // (The page's own history entry for the back gesture is a navigation too: the new page is waited for.)
    await page.click("#reload");
    await page.waitForFunction(() => window.grumpelPublished === "second", { timeout: 60000, polling: 200 });
    await waitFor(page, (p) => p.state === 2, { what: "the main menu of the new version" });
    assert.deepEqual(await offlineCopy(page), [second], "the old copy is gone whole");
  } finally {
    for (const page of await context.pages()) if (page.url().startsWith(server.url)) await page.close();
    server.stop();
  }
});
