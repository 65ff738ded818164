// The screens on a phone: in portrait as on the desktop, inside the part a notch and the bars leave free,
// and in landscape as the desktop's portrait stage between side strips; turning the phone re-lays them out.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openGame, phone, probe, waitFor, shot, sleep, sharedBrowser } from "./support.mjs";

// One page server and one browser for the file's tests.
const shared = sharedBrowser();

const menuButtons = ["Play", "Shop", "Leaderboard", "Settings", "Avatar"];

// Where the main menu's buttons are (drawable pixels from the top left), once the menu shows.
async function menu(page) {
  await waitFor(page, (p) => p.state === 2 && p.button, { button: "Play", what: "the main menu" });
  await sleep(1200);  // the menu's entrance settles
  const at = {};
  for (const name of menuButtons) at[name] = (await waitFor(page, (p) => p.button, { button: name, what: name })).button;
  return { at, state: await probe(page) };
}

test("a notch and the system bars: every menu button lies in the part they leave free", async () => {
  const { page, cdp } = await openGame(shared.browser, shared.url, "no-ads");
  const plain = await menu(page);
  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 44, bottom: 34, left: 0, right: 0 } });
  await waitFor(page, (p) => p.safeArea[3] < p.screen[1], { what: "the insets to reach the game" });
  const notched = await menu(page);
  await shot(page, "phone-safe-area");
  const [x, y, w, h] = notched.state.safeArea;
  const ratio = notched.state.screen[0] / phone.viewport.width;
  assert.ok(Math.abs(notched.state.screen[1] - y - h - 44 * ratio) < 2, "the top inset is the notch's 44 CSS px");
  assert.ok(Math.abs(y - 34 * ratio) < 2, "the bottom inset is the bar's 34 CSS px");
  const top = notched.state.screen[1] - (y + h);  // the safe area's top edge, from the top
  for (const name of menuButtons) {
    const [bx, by] = notched.at[name];
    assert.ok(bx > x && bx < x + w && by > top && by < top + h, `${name} lies in the safe area`);
  }
  // The stage shrinks into the free part: Play moves down from the notch, not off with the whole screen.
  assert.ok(notched.at.Play[1] !== plain.at.Play[1], "the layout follows the insets");
  await page.close();
});

test("landscape: the portrait stage stands in the middle, and a turn lays the screens out again", async () => {
  const { page } = await openGame(shared.browser, shared.url, "no-ads");
  const portrait = await menu(page);
  await page.setViewport({ ...phone.viewport, width: phone.viewport.height, height: phone.viewport.width, isLandscape: true });
  await waitFor(page, (p) => p.screen[0] > p.screen[1], { what: "the game to see the turn" });
  const landscape = await menu(page);
  await shot(page, "phone-landscape");
  const [w, h] = landscape.state.screen;
  const stage = (h * 9) / 16;  // the portrait stage, scaled by height
  assert.ok(Math.abs(landscape.at.Play[0] - w / 2) < w * 0.01, "Play stands in the middle");
  for (const name of menuButtons) {
    const [bx] = landscape.at[name];
    assert.ok(Math.abs(bx - w / 2) < stage / 2, `${name} stays on the portrait stage`);
  }
  // Each button keeps its place on the stage, in shares of the stage's height, as in portrait.
  const share = (at, s) => at[1] / s.screen[1];
  for (const name of menuButtons) {
    const [a, b] = [share(landscape.at[name], landscape.state), share(portrait.at[name], portrait.state)];
    assert.ok(Math.abs(a - b) < 0.02, `${name} at ${a.toFixed(3)} of the height in landscape, ${b.toFixed(3)} in portrait`);
  }
  await page.close();
});
