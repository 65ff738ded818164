// The phone's devices as the browser offers them to the game: its cameras, its picture picker and its share
// sheet. The program reaches them through Module.grumpelDevices (src/platform/WebDevices.cpp).
"use strict";
(function () {
  const Module = window.Module;
  const media = navigator.mediaDevices;

  // ---- Cameras ------------------------------------------------------------------------------------------
  // The list is the browser's (enumerateDevices), read at the start, at every change and once a camera has
  // been allowed (before that the browser names none). A camera keeps the name it was first known by, so the
  // one the game opened before it was allowed stays the same one afterwards.
  const cameras = { list: [], names: new Map(), streams: new Map(), next: 1 };

  function facingOf(device, settings) {
    const modes = (settings && settings.facingMode ? [settings.facingMode] : []).concat(
      (device && device.getCapabilities && (device.getCapabilities().facingMode || [])) || []);
    if (modes.includes("user")) return "user";
    if (modes.includes("environment")) return "environment";
    const label = (device && device.label) || "";
    if (/front|user|face/i.test(label)) return "user";
    if (/back|rear|environment/i.test(label)) return "environment";
    return "";
  }

  async function readCameras() {
    if (!media || !media.enumerateDevices) return;
    let found;
    try {
      found = (await media.enumerateDevices()).filter((d) => d.kind === "videoinput");
    } catch (e) {
      return;
    }
    const facings = new Map();
    for (const stream of cameras.streams.values())
      if (stream.deviceId) facings.set(stream.deviceId, stream.facing);
    const list = found.map((d, i) => {
      const facing = facingOf(d) || facings.get(d.deviceId) || "";
      let name = d.deviceId && cameras.names.get(d.deviceId);
      if (!name) {
        name = d.label || (facing === "user" ? "Front camera" : facing === "environment" ? "Back camera" : "Camera " + (i + 1));
        if (d.deviceId) cameras.names.set(d.deviceId, name);
      }
      return { name, id: d.deviceId, front: facing === "user", back: facing === "environment" };
    });
    // The game's order: a back camera first, a front camera second, the rest after them.
    const back = list.findIndex((c) => c.back), front = list.findIndex((c) => c.front);
    const ordered = [];
    if (back >= 0) ordered.push(list[back]);
    if (front >= 0) ordered.push(list[front]);
    for (const [i, c] of list.entries()) if (i !== back && i !== front) ordered.push(c);
    cameras.list = ordered;
  }
  if (media) {
    readCameras();
    if (media.addEventListener) media.addEventListener("devicechange", readCameras);
  }

  function cameraList() {
    return JSON.stringify(cameras.list.map((c) => ({ name: c.name, front: c.front })));
  }

  // Opens a camera by its name; the browser asks the player for the camera at the first open. Returns a
  // handle whose state the program polls.
  function openCamera(name, width, height) {
    const handle = cameras.next++;
    const entry = cameras.list.find((c) => c.name === name);
    const stream = { state: "starting", error: "", refused: false, video: null, tracks: null, deviceId: "",
                     facing: "", fresh: false, texture: 0, width: 0, height: 0 };
    cameras.streams.set(handle, stream);
    const video = { width: { ideal: width }, height: { ideal: height } };
    if (entry && entry.id) video.deviceId = { exact: entry.id };
    else video.facingMode = { ideal: entry && entry.back ? "environment" : "user" };
    if (!media || !media.getUserMedia) {
      stream.state = "failed";
      stream.error = "this browser offers no camera to pages (it needs a secure address, https)";
      return handle;
    }
    media.getUserMedia({ video, audio: false }).then((tracks) => {
      if (!cameras.streams.has(handle)) {  // closed while the player was asked
        tracks.getTracks().forEach((t) => t.stop());
        return;
      }
      const track = tracks.getVideoTracks()[0];
      const settings = track.getSettings ? track.getSettings() : {};
      stream.deviceId = settings.deviceId || "";
      stream.facing = settings.facingMode || (entry && entry.front ? "user" : "");
      if (stream.deviceId && !cameras.names.has(stream.deviceId)) cameras.names.set(stream.deviceId, name);
      stream.tracks = tracks;
      const element = document.createElement("video");
      element.muted = true;
      element.playsInline = true;
      element.setAttribute("playsinline", "");
      element.srcObject = tracks;
      // In the page, out of sight: some browsers give a video that is not in a document no frames to copy.
      element.style.cssText = "position:fixed;left:0;top:0;width:2px;height:2px;opacity:0;pointer-events:none";
      document.body.appendChild(element);
      stream.video = element;
      // Only a new frame is copied to the GPU; where the browser cannot say when one comes, every frame.
      if (element.requestVideoFrameCallback) {
        const next = () => {
          stream.fresh = true;
          if (cameras.streams.has(handle)) element.requestVideoFrameCallback(next);
        };
        element.requestVideoFrameCallback(next);
      } else {
        stream.everyFrame = true;
      }
      track.addEventListener("ended", () => {
        if (stream.state !== "failed") Object.assign(stream, { state: "failed", error: "the camera was disconnected" });
      });
      element.play().then(() => { stream.state = "playing"; }, (e) => {
        Object.assign(stream, { state: "failed", error: "the camera's picture does not play: " + e.message });
      });
      readCameras();  // now the browser names them
    }, (e) => {
      const refused = e && (e.name === "NotAllowedError" || e.name === "SecurityError");
      Object.assign(stream, { state: "failed", refused,
        error: refused ? "the camera was not allowed" : (e && e.name === "NotFoundError") ? "there is no such camera"
          : "the camera cannot be opened: " + ((e && e.message) || e) });
    });
    return handle;
  }

  function closeCamera(handle) {
    const stream = cameras.streams.get(handle);
    if (!stream) return null;
    cameras.streams.delete(handle);
    if (stream.tracks) stream.tracks.getTracks().forEach((t) => t.stop());
    if (stream.video) {
      stream.video.srcObject = null;
      stream.video.remove();
    }
    return stream;
  }

  // ---- The picture picker -------------------------------------------------------------------------------
  // One file input, kept in the page: on a phone it offers the gallery and the camera. A picked file is
  // copied into the program's files under a name of our own making; a file far larger than any photograph
  // is not read at all.
  let picker = null, pending = null;
  function pickPicture(folder, largest, answer) {
    if (!picker) {
      picker = document.createElement("input");
      picker.type = "file";
      picker.accept = "image/*";
      picker.id = "picture-picker";
      picker.hidden = true;
      document.body.appendChild(picker);
      picker.addEventListener("change", () => {
        const file = picker.files && picker.files[0];
        const done = pending;
        pending = null;
        picker.value = "";
        if (!done) return;
        if (!file) return done("", false);
        const name = safeName(file.name);
        const FS = Module.FS;
        try {
          FS.mkdirTree(folder);
          for (const old of FS.readdir(folder)) if (old !== "." && old !== "..") FS.unlink(folder + "/" + old);
        } catch (e) {}
        if (file.size > largest) {
          FS.writeFile(folder + "/" + name, new Uint8Array(0));
          return done(folder + "/" + name, true);
        }
        file.arrayBuffer().then((bytes) => {
          FS.writeFile(folder + "/" + name, new Uint8Array(bytes));
          done(folder + "/" + name, false);
        }, () => done("", false));
      });
      picker.addEventListener("cancel", () => {
        const done = pending;
        pending = null;
        if (done) done("", false);
      });
    }
    if (pending) pending("", false);  // an earlier pick nobody answered is given up
    pending = answer;
    // A browser opens the picker only in answer to a touch. The game asks a frame after the player's; a
    // browser that no longer counts that touch gets a button of the page's own to touch.
    if (navigator.userActivation && !navigator.userActivation.isActive) return askForTouch();
    picker.click();
  }

  function askForTouch() {
    let bar = document.getElementById("pick-picture");
    if (!bar) {
      bar = document.createElement("div");
      bar.id = "pick-picture";
      bar.innerHTML = '<button class="choose">Choose a picture</button><button class="later">Cancel</button>';
      document.body.appendChild(bar);
      bar.querySelector(".choose").onclick = () => {
        bar.hidden = true;
        picker.click();
      };
      bar.querySelector(".later").onclick = () => {
        bar.hidden = true;
        const done = pending;
        pending = null;
        if (done) done("", false);
      };
    }
    bar.hidden = false;
  }

  // The file's own name only as far as it is safe in a path: no folders, no dots in front, printable.
  function safeName(name) {
    let safe = String(name || "picture").replace(/[^A-Za-z0-9 ._()+,-]/g, "_").replace(/^[.\s]+/, "").slice(-100);
    return safe || "picture";
  }

  // ---- Sharing ------------------------------------------------------------------------------------------
  // The phone's share sheet where the browser can hand it files, else a download. Returns "sheet",
  // "download" or "" (neither worked).
  function download(file) {
    const url = URL.createObjectURL(file);
    const link = document.createElement("a");
    link.href = url;
    link.download = file.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }
  function share(bytes, name) {
    const file = new File([bytes], name, { type: "image/png" });
    try {
      // The sheet opens only in answer to a touch that the browser still counts; otherwise it would refuse.
      const touched = !navigator.userActivation || navigator.userActivation.isActive;
      if (touched && navigator.share && navigator.canShare && navigator.canShare({ files: [file] })) {
        navigator.share({ files: [file], title: "Grumpel Mate" }).catch((e) => {
          // The player closing the sheet is an answer; the sheet failing to open is not: then it downloads.
          if (e && e.name === "AbortError") return;
          console.log("Share: the share sheet did not open (" + (e && e.name) + "); downloading instead");
          download(file);
        });
        return "sheet";
      }
      download(file);
      return "download";
    } catch (e) {
      console.error("Share: " + e);
      return "";
    }
  }

  Module.grumpelDevices = { cameras, cameraList, openCamera, closeCamera, pickPicture, share };
})();
