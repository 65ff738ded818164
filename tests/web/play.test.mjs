// A level played on a phone's screen with real touches: the menu by touch, a flick toward each of the seven
// spots landing on it as the game's own reading of a swipe says, and a win.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openGame, probe, waitFor, pixelRatio, flick, tap, tapButton, shot, sleep, sharedBrowser } from "./support.mjs";

// One page server and one browser for the file's tests.
const shared = sharedBrowser();

// The index the game gives a swipe between two points (drawable pixels from the top left); -1: no throw.
const classify = (page, a, b) =>
  page.evaluate((a, b) => Module.ccall("grumpel_classify_swipe", "number", ["number", "number", "number", "number"],
    [a.x, a.y, b.x, b.y]), a, b);

// The README's table of flicks, one per spot (sideways and upward shares of the portrait stage, which on a
// phone in portrait is the screen).
const table = [[-0.233, 0.09], [-0.161, 0.205], [-0.181, 0.317], [0, 0.205], [0.233, 0.09], [0.161, 0.205], [0.181, 0.317]];

// For each throw index, a flick that the game reads as that index with room to spare (its neighbours 0.03 away
// read the same): the table's where it holds, else the first such flick of a scan.
async function flicksForEachSpot(page, start, stage) {
  const end = (dx, dy) => ({ x: start.x + dx * stage[2], y: start.y - dy * stage[3] });
  const steady = async (dx, dy, index) => {
    for (const [ex, ey] of [[0, 0], [0.03, 0], [-0.03, 0], [0, 0.03], [0, -0.03]])
      if ((await classify(page, start, end(dx + ex, dy + ey))) !== index) return false;
    return true;
  };
  const found = new Map();
  for (const [index, [dx, dy]] of table.entries()) if (await steady(dx, dy, index)) found.set(index, end(dx, dy));
  for (let dy = 0.05; dy <= 0.6 && found.size < 7; dy += 0.01)
    for (let dx = -0.45; dx <= 0.45001; dx += 0.05) {
      const index = await classify(page, start, end(dx, dy));
      if (index >= 0 && !found.has(index) && (await steady(dx, dy, index))) found.set(index, end(dx, dy));
    }
  return found;
}

test("a level on a phone: touches on the menu, a flick toward each spot lands there, and the level is won", async () => {
  const { page, cdp, log } = await openGame(shared.browser, shared.url, "no-ads");
  try {
    // The main menu, pressed by touch: Play opens the booth, which finds no camera in this browser, and its
    // "Play with the default face" leads to level selection and level 1.
    await waitFor(page, (p) => p.state === 2 && p.button, { button: "Play", what: "the main menu" });
    await shot(page, "phone-menu");
    await tapButton(page, cdp, "Play");
    await tapButton(page, cdp, "DefaultFace");
    await waitFor(page, (p) => p.button, { button: "Level01", what: "level selection" });
    await shot(page, "phone-levels");
    await tapButton(page, cdp, "Level01");
    let state = await waitFor(page, (p) => p.ready, { seconds: 60, what: "level 1 to wait for a flick" });
    const ratio = await pixelRatio(page);
    // The thumb on the waiting food, near the bottom middle of the stage (pixels from the top left).
    const [sx, sy, sw, sh] = state.stage;
    const start = { x: sx + 0.5 * sw, y: state.screen[1] - (sy + 0.16 * sh) };
    const flicks = await flicksForEachSpot(page, start, state.stage);
    assert.deepEqual([...flicks.keys()].sort(), [0, 1, 2, 3, 4, 5, 6], "a flick for every spot");

    const css = (p) => ({ x: p.x / ratio, y: p.y / ratio });
    const throwAt = async (index) => {
      for (let attempt = 0; attempt < 3; attempt++) {
        const before = await waitFor(page, (p) => p.ready || p.won || p.lost, { what: "the food to settle" });
        if (before.won || before.lost) return before;
        await flick(cdp, css(start), css(flicks.get(index)));
        let after;
        try {
          after = await waitFor(page, (p) => p.throws > before.throws || p.won || p.lost, { seconds: 3, what: "the throw" });
        } catch (e) {
          continue;  // not taken: flicked again
        }
        if (after.throws > before.throws) {
          assert.equal(after.targetIndex, index,
            `a flick toward spot ${index + 1} lands on it (${JSON.stringify(flicks.get(index))}, read ${after.lastSwipe})`);
          return after;
        }
      }
      assert.fail(`the flick toward spot ${index + 1} was never thrown`);
    };
    for (let index = 0; index < 7; index++) {
      state = await throwAt(index);
      if (index === 3) await shot(page, "phone-level1");
      if (state.won || state.lost) break;
    }
    // Then at the character wherever it stands, until the level ends; a lost level is played again (a slow
    // machine's frames make a hand's flicks late), from a fresh start.
    for (let tries = 0; !state.won && tries < 3; tries++) {
      if (state.lost) {
        await page.goto(shared.url + "?no-ads&level=1", { waitUntil: "load" });
        state = await waitFor(page, (p) => p.ready, { seconds: 60, what: "level 1 again" });
      }
      const deadline = Date.now() + 120000;
      while (!state.won && !state.lost && Date.now() < deadline) state = await throwAt((await probe(page)).aim);
    }
    await sleep(1500);
    await shot(page, "phone-level1-end");
    assert.ok(state.won, `level 1 is won (eaten ${state.eaten} of ${state.throws}; lost: ${state.lost})`);
  } catch (error) {
    console.log(log.slice(-30).join("\n"));
    throw error;
  }
});

test("the browser's back gesture and Escape are the phone's back key", async () => {
  const { page, cdp } = await openGame(shared.browser, shared.url, "no-ads&level=1");
  await waitFor(page, (p) => p.ready, { seconds: 60, what: "level 1" });
  const ratio = await pixelRatio(page);
  const { screen } = await probe(page);
  await tap(cdp, { x: (0.5 * screen[0]) / ratio, y: (0.45 * screen[1]) / ratio });  // a touch on the lawn
  await sleep(300);
  await page.goBack();  // the back gesture
  await waitFor(page, (p) => p.state === 3, { what: "back to pause the level" });
  await shot(page, "phone-back-paused");
  await page.keyboard.press("Escape");
  await waitFor(page, (p) => p.state === 4, { what: "Escape to resume it" });
  assert.equal(new URL(page.url()).search, "?no-ads&level=1", "the page stays where it was");
  await page.close();
});

test("a touch the browser cancels throws nothing, and a hidden page holds the game's clock", async () => {
  const { page, cdp } = await openGame(shared.browser, shared.url, "no-ads&level=1");
  let state = await waitFor(page, (p) => p.ready, { seconds: 60, what: "level 1" });
  const ratio = await pixelRatio(page);
  const [sx, sy, sw, sh] = state.stage;
  const at = (fx, fy) => ({ x: (sx + fx * sw) / ratio, y: (state.screen[1] - (sy + fy * sh)) / ratio });
  const { touch } = await import("./support.mjs");
  await touch(cdp, "touchStart", [at(0.5, 0.16)]);
  await touch(cdp, "touchMove", [at(0.5, 0.4)]);
  await touch(cdp, "touchCancel", []);
  await sleep(1500);
  assert.equal((await probe(page)).throws, state.throws, "the cancelled flick is not thrown");
  await flick(cdp, at(0.5, 0.16), at(0.5, 0.4));
  state = await waitFor(page, (p) => p.throws === state.throws + 1, { what: "the next flick to throw" });

  // Another tab in front hides this one, as a phone sends an app to the background.
  const other = await shared.browser.newPage();
  await other.bringToFront();
  await waitFor(page, () => true);
  assert.equal(await page.evaluate(() => document.visibilityState), "hidden");
  const hiddenAt = (await probe(page)).time;
  await sleep(3000);
  await page.bringToFront();
  await other.close();
  const back = await waitFor(page, (p) => p.time > hiddenAt + 0.5, { what: "the game to go on" });
  assert.ok(back.time - hiddenAt < 2.5, `the clock did not count the time away (${(back.time - hiddenAt).toFixed(2)} s)`);
  await page.close();
});
