// The photo booth on a phone's browser: Chromium's fake camera playing a photograph, the three faces taken
// and kept in the browser's storage, the character wearing them, the share as a download; a refused camera
// and the gallery's picker, framed by touch.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {
  startServer, launch, tempProfile, openGame, waitFor, probe, tapButton, touch, pixelRatio, shot, sleep,
  storedFiles, readPng, pixelHash, cameraVideo, answerCamera, fixtures, dataRoot,
} from "./support.mjs";

const dataDir = dataRoot + "/grumpel";
const shared = {};
before(async () => {
  shared.server = await startServer();
  shared.url = shared.server.url;
  // One browser whose only camera plays the photograph (the video is made by a browser without one).
  const { browser: maker } = await launch();
  const video = await cameraVideo(maker);
  await maker.close();
  ({ browser: shared.browser } = await launch(tempProfile(), [
    "--use-fake-device-for-media-stream", `--use-file-for-fake-video-capture=${video}`,
  ]));
});
after(async () => {
  await shared.browser?.close();
  shared.server?.stop();
});

// A fresh player: a browser context of its own (its own storage and permissions), the camera answered as
// `camera` says, downloads into a folder of its own.
async function freshPlayer(camera) {
  const context = await shared.browser.createBrowserContext();
  const cdp = await shared.browser.target().createCDPSession();
  const origin = new URL(shared.url).origin;
  if (camera === "granted") await context.overridePermissions(origin, ["camera"]);
  else await cdp.send("Browser.setPermission", { permission: { name: "camera" }, setting: camera, origin, browserContextId: context.id });
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "grumpel-downloads-"));
  // The session stays open as long as the context: the browser forgets where downloads go when it closes.
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads, browserContextId: context.id });
  return { context, downloads, cdp };
}

async function intoTheBooth(context, prepare = null) {
  const game = await openGame(context, shared.url, "no-ads", undefined, prepare);
  await waitFor(game.page, (p) => p.state === 2 && p.button, { button: "Play", what: "the main menu" });
  await tapButton(game.page, game.cdp, "Play");
  await waitFor(game.page, (p) => p.booth, { what: "the booth" });
  return game;
}

// The face files as the browser keeps them, each read back and checked as the desktop's tests check them.
function checkFaces(files, stems) {
  const faces = {};
  for (const stem of stems) {
    const bytes = files[`${dataDir}/${stem}.png`];
    assert.ok(bytes, `${stem}.png is kept in the browser's storage`);
    const png = readPng(bytes);
    assert.equal(png.bitDepth, 8, `${stem}: 8 bits a channel`);
    assert.equal(png.colorType, 6, `${stem}: RGBA`);
    const at = (x, y) => [...png.rgba.subarray((y * png.width + x) * 4, (y * png.width + x) * 4 + 4)];
    for (const [x, y] of [[0, 0], [png.width - 1, png.height - 1]])
      assert.deepEqual(at(x, y), [255, 255, 255, 0], `${stem}: the corners lie outside the face`);
    // Below the middle, between the eyes and the mouth: skin.
    const [r, g, b, a] = at(png.width >> 1, Math.floor((png.height * 3) / 5));
    assert.ok(a === 255 && r > 150 && r > g && g > b, `${stem}: skin in the face (${r}, ${g}, ${b}, ${a})`);
    assert.ok(png.width > 40 && png.height > 40, `${stem}: a face's size (${png.width} x ${png.height})`);
    // Upright: hair at the top of the face, darker than the skin of its lower half.
    const light = (fractions) => fractions.reduce((sum, f) => sum + at(png.width >> 1, Math.floor(png.height * f)).slice(0, 3).reduce((a, b) => a + b), 0) / fractions.length;
    const top = light([0.03, 0.08, 0.13]), low = light([0.7, 0.8, 0.88]);
    assert.ok(top < low - 150, `${stem}: hair above, skin below (${top.toFixed(0)} over ${low.toFixed(0)})`);
    faces[stem] = png;
  }
  return faces;
}

async function waitForFile(folder, pattern, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    const found = fs.readdirSync(folder).find((n) => pattern.test(n));
    if (found) return path.join(folder, found);
    await sleep(200);
  }
  throw new Error(`no file like ${pattern} in ${folder}`);
}

test("the first Play goes through the booth: three faces from the camera, kept, shared and worn in level 1", async () => {
  const { context, downloads, cdp: browserSession } = await freshPlayer("granted");
  const { page, cdp, log } = await intoTheBooth(context);
  try {
    let booth = (await waitFor(page, (p) => p.booth.camera === "showing" && p.button, { button: "Capture", seconds: 60, what: "the camera's picture" })).booth;
    assert.deepEqual(booth.frame.slice(0, 2), [320, 240], "the camera's frames reach the game at their size");
    // The camera gives 30 frames a second; each new one is copied, and none twice.
    const [before, startedAt] = [booth.frame[3], Date.now()];
    await sleep(2000);
    const copied = (await probe(page)).booth.frame[3] - before, seconds = (Date.now() - startedAt) / 1000;
    assert.ok(copied >= 2 * seconds && copied <= 31 * seconds + 2, `${copied} frames copied in ${seconds.toFixed(1)} s`);
    await sleep(800);  // the fade-in
    await shot(page, "booth-camera");
    for (const [i, label] of ["Neutral", "Open Mouth", "Angry"].entries()) {
      await waitFor(page, (p) => p.booth.reaction === label && !p.booth.preview, { what: `the booth to ask for the ${label} face` });
      await tapButton(page, cdp, "Capture");
      booth = (await waitFor(page, (p) => p.booth.preview || p.booth.message, { seconds: 60, what: `the ${label} face` })).booth;
      assert.equal(booth.message, "", `the ${label} face is taken`);
      if (i === 0) await shot(page, "booth-preview");
      await tapButton(page, cdp, "Next");
    }
    await waitFor(page, (p) => p.booth.lastCard && p.button, { button: "Share", what: "the last card" });
    await tapButton(page, cdp, "Share");
    booth = (await waitFor(page, (p) => p.booth.shared, { what: "the card to say what the share did" })).booth;
    assert.match(booth.shared, /^Downloaded as Grumpel Mate .*\.png$/, "headless Chromium has no share sheet: a download");
    const picture = readPng(fs.readFileSync(await waitForFile(downloads, /^Grumpel Mate .*\.png$/)));
    assert.ok(picture.colorType === 6 && picture.width > 100, "the download is the picture of the character");
    await sleep(500);
    await shot(page, "booth-last-card");

    await tapButton(page, cdp, "Skip");
    await tapButton(page, cdp, "Level01");
    const level = await waitFor(page, (p) => p.ready && p.face, { seconds: 60, what: "level 1" });
    await page.waitForFunction(() => Module.grumpelStorage.done === Module.grumpelStorage.requested);
    const faces = checkFaces(await storedFiles(context, shared.url), ["Neutral", "Open_Mouth", "Angry"]);
    const neutral = faces.Neutral;
    assert.deepEqual(level.face, [neutral.width, neutral.height, pixelHash(neutral)], "the character wears the neutral face taken");
  } catch (error) {
    console.log(log.slice(-40).join("\n"));
    throw error;
  } finally {
    await browserSession.detach();
    await context.close();
  }
});

// Picks `file` in the picker that the booth's gallery button opens.
async function pickPicture(page, cdp, file) {
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 20000 }), tapButton(page, cdp, "Gallery")]);
  assert.equal(await page.$eval("#picture-picker", (input) => input.accept), "image/*");
  await chooser.accept([file]);
}

test("a refused camera: the booth says so at once, and a gallery picture framed by touch is taken instead", async () => {
  const { context, cdp: browserSession } = await freshPlayer("denied");
  const { page, cdp, log } = await intoTheBooth(context);
  try {
    let booth = (await waitFor(page, (p) => p.booth.camera !== "starting" && p.button, { button: "DefaultFace", what: "the booth's answer to the refusal" })).booth;
    assert.equal(booth.camera, "refused");
    assert.equal(booth.cameraLine, "The camera is not allowed. Pick a picture, or play with the default face.");
    await shot(page, "booth-refused");

    // A picture that is not whole: its message, and nothing to frame.
    const broken = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "grumpel-pictures-")), "holiday.jpg");
    fs.writeFileSync(broken, fs.readFileSync(path.join(fixtures, "face-photo.jpg")).subarray(0, 3000));
    await pickPicture(page, cdp, broken);
    booth = (await waitFor(page, (p) => p.booth.message, { what: "the broken picture's message" })).booth;
    assert.equal(booth.message, 'The picture "holiday.jpg" is damaged or cut short.');
    assert.equal(booth.gallery, false);

    await pickPicture(page, cdp, path.join(fixtures, "face-photo.jpg"));
    booth = (await waitFor(page, (p) => p.booth.gallery, { what: "the picture in the booth" })).booth;
    assert.deepEqual(booth.picture, [320, 240]);
    assert.equal(booth.message, "");
    assert.deepEqual([booth.offset, booth.zoom], [[0, 0], 1], "a new picture starts unmoved at zoom 1");

    // One finger drags it right and down; two spread apart zoom in, then pinch together to zoom out.
    const ratio = await pixelRatio(page);
    const { screen } = await probe(page);
    const mid = { x: screen[0] / 2 / ratio, y: screen[1] / 2 / ratio };
    const moves = async (from, to, steps = 6) => {
      await touch(cdp, "touchStart", from);
      for (let i = 1; i <= steps; i++) {
        await touch(cdp, "touchMove", from.map((p, k) => ({ x: p.x + ((to[k].x - p.x) * i) / steps, y: p.y + ((to[k].y - p.y) * i) / steps })));
        await sleep(120);
      }
      await touch(cdp, "touchEnd", []);
      await sleep(300);
    };
    await moves([mid], [{ x: mid.x + 40, y: mid.y + 30 }]);
    booth = (await probe(page)).booth;
    assert.ok(booth.offset[0] > 20 && booth.offset[1] < -15, `the drag moves the picture right and down (${booth.offset})`);
    const dragged = booth.offset;
    await moves([{ x: mid.x - 30, y: mid.y }, { x: mid.x + 30, y: mid.y }], [{ x: mid.x - 120, y: mid.y }, { x: mid.x + 120, y: mid.y }]);
    booth = (await probe(page)).booth;
    assert.ok(booth.zoom > 1.1, `spread fingers zoom in (${booth.zoom})`);
    await shot(page, "booth-framing");
    const spread = booth.zoom;
    await moves([{ x: mid.x - 120, y: mid.y }, { x: mid.x + 120, y: mid.y }], [{ x: mid.x - 40, y: mid.y }, { x: mid.x + 40, y: mid.y }], 3);
    booth = (await probe(page)).booth;
    assert.ok(booth.zoom < spread, `a pinch zooms out (${booth.zoom} after ${spread})`);
    assert.ok(Math.hypot(booth.offset[0] - dragged[0], booth.offset[1] - dragged[1]) < 40, "two fingers zoom more than they drag");

    // Taken from the framed picture and kept.
    await tapButton(page, cdp, "Capture");
    booth = (await waitFor(page, (p) => p.booth.preview || p.booth.message, { seconds: 60, what: "the face from the picture" })).booth;
    assert.equal(booth.message, "");
    await page.waitForFunction(() => Module.grumpelStorage.done === Module.grumpelStorage.requested);
    const png = readPng((await storedFiles(context, shared.url))[`${dataDir}/Neutral.png`]);
    assert.ok(png.colorType === 6 && png.bitDepth === 8 && png.rgba[3] === 0, "a valid RGBA face with a transparent corner");

    // A pick asked for long after any touch (a browser that counts a touch only while it is handled): the page
    // offers a button of its own, whose touch opens the picker.
    // (A test's script counts as a touch: the pick is asked for after the browser stops counting it, 5 s.)
    await page.evaluate(() => {
      window.picked = null;
      setTimeout(() => Module.grumpelDevices.pickPicture("/tmp/picked", 1 << 28, (path) => { window.picked = path; }), 5500);
    });
    await page.waitForSelector("#pick-picture:not([hidden])", { timeout: 15000 });
    const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 20000 }), page.click("#pick-picture .choose")]);
    await chooser.accept([path.join(fixtures, "face-photo.jpg")]);
    assert.equal(await page.waitForFunction(() => window.picked).then((h) => h.jsonValue()), "/tmp/picked/face-photo.jpg");
  } catch (error) {
    console.log(log.slice(-40).join("\n"));
    throw error;
  } finally {
    await browserSession.detach();
    await context.close();
  }
});

// A phone's two cameras, which only a phone has: the browser's answers about them stand in here (its list, the
// facing modes it reports, the track's settings), while the picture is still the fake camera's. The first
// open, before the player allowed anything, asks for the front camera by its facing mode; once allowed, the
// list is a back camera first and a front one second, the open camera keeps its name and counts as the front
// one, and the swap button opens the back one by its id.
test("a phone's front and back cameras: the first open asks for the front one, the swap opens the back one", async () => {
  const { context, cdp: browserSession } = await freshPlayer("granted");
  const phoneCameras = (page) => page.evaluateOnNewDocument(() => {
    let allowed = false;
    const camera = (deviceId, label, facing) => ({
      kind: "videoinput", deviceId, label, groupId: "", getCapabilities: () => ({ facingMode: facing ? [facing] : [] }),
    });
    navigator.mediaDevices.enumerateDevices = async () => allowed
      ? [camera("front-id", "camera2 1, facing front", "user"), camera("back-id", "camera2 0, facing back", "environment")]
      : [camera("", "", "")];  // before the player allows the camera: one, nameless
    const open = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
    window.cameraAsks = [];
    navigator.mediaDevices.getUserMedia = async (constraints) => {
      window.cameraAsks.push(constraints.video);
      const stream = await open({ video: true });
      allowed = true;
      const id = constraints.video.deviceId ? constraints.video.deviceId.exact : "front-id";
      const track = stream.getVideoTracks()[0];
      const settings = track.getSettings();
      track.getSettings = () => ({ ...settings, deviceId: id, facingMode: id === "front-id" ? "user" : "environment" });
      return stream;
    };
  });
  const { page: game, cdp, log } = await intoTheBooth(context, phoneCameras);
  try {
    await waitFor(game, (p) => p.booth.camera === "showing" && p.button, { button: "Capture", seconds: 60, what: "the front camera's picture" });
    const first = await game.evaluate(() => window.cameraAsks);
    assert.deepEqual(first.map((v) => v.facingMode), [{ ideal: "user" }], "the first open asks for the front camera");
    assert.deepEqual(JSON.parse(await game.evaluate(() => Module.grumpelDevices.cameraList())),
      [{ name: "camera2 0, facing back", front: false }, { name: "Camera 1", front: true }]);
    await tapButton(game, cdp, "SwapCamera");
    await waitFor(game, (p) => p.booth.camera === "showing" && p.button, { button: "Capture", seconds: 60, what: "the back camera's picture" });
    const asks = await game.evaluate(() => window.cameraAsks);
    assert.deepEqual(asks.slice(1).map((v) => v.deviceId), [{ exact: "back-id" }], "the swap opens the back camera by its id");
  } catch (error) {
    console.log(log.slice(-30).join("\n"));
    throw error;
  } finally {
    await browserSession.detach();
    await context.close();
  }
});
