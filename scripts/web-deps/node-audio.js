// node has no Web Audio: a silent stand-in for the few calls SDL's emscripten audio driver makes, so that the
// smoke test can open the mixer and decode sounds under node. Only the smoke test links it; a browser gets the
// real AudioContext (the stand-in steps aside when one exists).
if (typeof process === 'object' && typeof AudioContext === 'undefined') {
  globalThis.navigator = globalThis.navigator || {};
  globalThis.document = globalThis.document || {
    addEventListener() {},
    removeEventListener() {},
    getElementById() { return null; },
  };
  globalThis.AudioContext = class {
    constructor() {
      this.sampleRate = 44100;
      this.state = 'running';
      this.currentTime = 0;
      this.destination = {};
    }
    createScriptProcessor() { return { connect() {}, disconnect() {}, onaudioprocess: null }; }
    resume() { return Promise.resolve(); }
    suspend() { return Promise.resolve(); }
    close() { return Promise.resolve(); }
  };
}
