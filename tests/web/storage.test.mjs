// The player's data in the browser's storage: it survives a reload, and a browser killed in the middle of
// saves never loses what was saved or leaves a damaged file.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { startServer, launch, openGame, tempProfile, sleep, waitFor, probe } from "./support.mjs";

const dataRoot = "/home/web_user/.local/share";
const dataDir = dataRoot + "/grumpel";
// A small screen: these runs are about storage, and small frames make the autoplay's saves come quickly.
const small = {
  viewport: { width: 90, height: 160, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
  userAgent: "Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36",
};
const autoplay = (levels, seed) => `no-ads&autoplay&levels=${levels}&seed=${seed}&data-dir=${dataDir}`;

let server;
before(async () => {
  server = await startServer();
});
after(() => server?.stop());

// The files of the data folder as the browser keeps them, read on a page of the same origin that runs no game.
async function storedFiles(browser) {
  const page = await browser.newPage();
  await page.goto(server.url + "storage-check", { waitUntil: "load" });  // a 404 page: the origin, no game
  const files = await page.evaluate((root) => new Promise((resolve, reject) => {
    const open = indexedDB.open(root);
    open.onerror = () => reject(open.error);
    open.onupgradeneeded = () => open.result.createObjectStore("FILE_DATA");  // nothing stored yet
    open.onsuccess = () => {
      const db = open.result;
      const result = {};
      const cursor = db.transaction("FILE_DATA").objectStore("FILE_DATA").openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return resolve(result);
        if (c.value.contents) result[c.key] = new TextDecoder().decode(c.value.contents);
        c.continue();
      };
      cursor.onerror = () => reject(cursor.error);
    };
  }), dataRoot);
  await page.close();
  return files;
}

// The levels the stored progress records as won; fails on a file that is not whole.
function wonLevels(files) {
  const names = Object.keys(files).map((k) => k.slice(dataDir.length + 1));
  assert.deepEqual(names.filter((n) => /\.bad-|\.tmp-/.test(n)), [], "no damaged or half-written file is kept");
  const text = files[dataDir + "/PlayerData.JSON"];
  if (text === undefined) return [];
  const progress = JSON.parse(text);  // throws on a half-written file
  JSON.parse(files[dataDir + "/prefs.json"] ?? "{}");
  return progress.PlayerLevels.filter((l) => l.Stars > 0).map((l) => l.LevelID);
}

async function progressOf(browser) {
  return wonLevels(await storedFiles(browser));
}

test("a reload keeps the progress", async () => {
  const { browser } = await launch();
  try {
    const { page, log } = await openGame(browser, server.url, autoplay("1", 1), small);
    await waitFor(page, () => log.some((l) => l.startsWith("level=1 result=won")), { seconds: 120, what: "level 1 won" });
    await page.waitForFunction(() => Module.grumpelStorage.done === Module.grumpelStorage.requested);
    await page.reload({ waitUntil: "load" });
    await waitFor(page, (p) => p.state === 2, { what: "the main menu after the reload" });
    const reloaded = await page.evaluate((dir) => JSON.parse(new TextDecoder().decode(Module.FS.readFile(dir + "/PlayerData.JSON"))), dataDir);
    const level1 = reloaded.PlayerLevels.find((l) => l.LevelID === 1);
    const level2 = reloaded.PlayerLevels.find((l) => l.LevelID === 2);
    assert.ok(level1.Stars > 0 && level2.Unlocked, "level 1 won and level 2 open after the reload");
  } finally {
    await browser.close();
  }
});

test("a browser killed during saves never loses saved progress or leaves a damaged file", { timeout: 30 * 60 * 1000 }, async () => {
  const profile = tempProfile();
  const kills = Number(process.env.GRUMPEL_WEB_KILLS || 50);
  let saved = [];  // levels known to be in storage before a kill
  let duringSaves = 0;
  for (let round = 0; round < kills; round++) {
    const { browser } = await launch(profile);
    const pid = browser.process().pid;
    try {
      const { page, log } = await openGame(browser, server.url, autoplay("1-3", 1 + round), small);
      // Mostly right after a save was asked for, while its copy to storage is under way; now and then at
      // a random moment of the start.
      const atSave = round % 5 !== 4;
      const deadline = Date.now() + (atSave ? 60000 : 300 + Math.random() * 3000);
      let asked = 0, last = null, linesBefore = 0;
      while (Date.now() < deadline) {
        const lines = log.length;  // printed before the state below was read
        last = await page.evaluate(() => (window.Module && Module.grumpelStorage ? { ...Module.grumpelStorage } : null)).catch(() => null);
        if (last) linesBefore = lines;
        if (atSave && last && last.requested > asked && last.requested > 0) {
          await sleep(Math.random() * 30);
          duringSaves += last.busy || last.requested > last.done ? 1 : 0;
          break;
        }
        if (last) asked = last.requested;
        linesBefore = lines;
        await sleep(5);
      }
      // What was certainly saved: every copy asked for before this point has completed.
      if (last && last.done === last.requested)
        for (const line of log.slice(0, linesBefore)) {
          const m = /^level=(\d+) result=won/.exec(line);
          if (m && !saved.includes(Number(m[1]))) saved.push(Number(m[1]));
        }
    } finally {
      try {
        process.kill(-pid, "SIGKILL");
      } catch (e) {
        process.kill(pid, "SIGKILL");
      }
      await sleep(200);
    }
    const { browser: checker } = await launch(profile);
    try {
      const won = await progressOf(checker);
      for (const level of saved) assert.ok(won.includes(level), `level ${level} stays won after kill ${round + 1}`);
      saved = won;
    } finally {
      await checker.close();
    }
  }
  assert.ok(duringSaves >= kills / 2, `${duringSaves} of ${kills} kills fell while a save was being copied`);
  // And the game starts from what is left, with nothing to repair.
  const { browser } = await launch(profile);
  try {
    const { page, log } = await openGame(browser, server.url, "no-ads", small);
    await waitFor(page, (p) => p.state === 2, { what: "the main menu after the kills" });
    assert.deepEqual(log.filter((l) => /damaged|could not be read|bad-/.test(l)), []);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
