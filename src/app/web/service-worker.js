// The game's copy for playing offline: every file of one version, kept in a cache named after that version,
// so the page loads and plays with no network after the first visit. A new version is fetched whole into a
// cache of its own, each file checked against the hash it was published with, so old and new files never
// mix; it takes over when the player reloads for it (or when no page of the old one is open), and the old
// cache goes. Written for each build by scripts/web-offline-cache, which fills in the two lines below.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "grumpel-" + VERSION;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

async function fetchVersion() {
  const cache = await caches.open(CACHE);
  for (const [name, hash] of Object.entries(FILES)) {
    // Past the browser's cache only as far as the host says the file is current.
    const response = await fetch(new Request(name, { cache: "no-cache" }));
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const bytes = await response.arrayBuffer();
    const digest = hex(await crypto.subtle.digest("SHA-256", bytes));
    if (digest !== hash) throw new Error(`${name} is not the file of version ${VERSION}: the host is still being updated`);
    const type = response.headers.get("Content-Type") || "application/octet-stream";
    await cache.put(name, new Response(bytes, { headers: { "Content-Type": type } }));
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(fetchVersion().catch(async (error) => {
    await caches.delete(CACHE);  // nothing half-fetched stays; the next check tries again
    throw error;
  }));
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) if (key.startsWith("grumpel-") && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (name === "") name = "index.html";
  if (!Object.prototype.hasOwnProperty.call(FILES, name)) return;  // not the game's: the network as usual
  event.respondWith((async () => {
    const cached = await (await caches.open(CACHE)).match(name);
    return cached || fetch(request);
  })());
});
