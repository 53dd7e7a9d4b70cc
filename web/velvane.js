// The page around the game: starts the WebAssembly build once its content
// and fonts are in, registers the service worker that keeps the site for
// offline play, and offers window.velvane to tests and probes.
(function() {
  'use strict';

  var started = performance.now();
  var frames = {count: 0, busyMs: 0, t0: 0};

  // One game per store: the page asks for the Web Lock named after the
  // store's prefix in localStorage (engine/web/WebStore.cpp) and holds it for
  // its whole life; the browser lets it go when the tab closes, reloads or
  // crashes. A second tab of the game on this site is refused it, and its
  // store opens as in use. Module.storeLock says how it went (read by
  // vw_store_lock): state 'held', 'in use', or 'none' with the reason.
  var storeLock = {name: 'velvane-sudoku/', state: 'none', why: ''};
  var lockAsked = new Promise(function(resolve) {
    if (!navigator.locks || !navigator.locks.request) {
      storeLock.why = 'this browser has no Web Locks' + (window.isSecureContext ? '' : ' on a page not served over https');
      resolve();
      return;
    }
    navigator.locks.request(storeLock.name, {mode: 'exclusive', ifAvailable: true}, function(lock) {
      storeLock.state = lock ? 'held' : 'in use';
      resolve();
      if (lock) return new Promise(function() {}); // kept until the page goes away
    }).catch(function(e) {
      storeLock.why = 'the browser refused the Web Lock (' + ((e && e.message) || e) + ')';
      resolve();
    });
  });

  var Module = {
    canvas: document.getElementById('canvas'),
    noInitialRun: true, // main() waits for the fonts
    print: function(t) { console.log(t); },
    printErr: function(t) { console.warn(t); },
    // Time spent in each frame of the game (its update, layout and the
    // canvas calls), for the probes.
    preMainLoop: function() { frames.t0 = performance.now(); },
    postMainLoop: function() {
      frames.busyMs += performance.now() - frames.t0;
      frames.count++;
    },
    onRuntimeInitialized: function() {
      performance.mark('velvane-runtime'); // the wasm and the content package are in
      Promise.all([Module.VW.loadFonts('/content/fonts'), lockAsked]).then(function() {
        performance.mark('velvane-fonts');
        // ?seed=N makes the random draws repeatable (the browser tests).
        var seed = new URLSearchParams(location.search).get('seed');
        Module.callMain(seed !== null && /^\d+$/.test(seed) ? ['--seed', seed] : []);
        performance.mark('velvane-main');
      });
    },
    onAbort: function(what) { console.error('the game stopped: ' + what); },
  };
  Module.storeLock = storeLock;
  window.Module = Module;

  // For tests and probes only.
  window.velvane = {
    // The node dump of the running scene, as velvane-drive's `dump` prints it.
    dump: function() { return Module.UTF8ToString(Module._velvane_web_dump()); },
    ready: function() { return Module.VW && Module.VW.stats.firstCompleteFrameMs >= 0; },
    // Milliseconds from navigation to the first frame with every picture drawn.
    firstFrameMs: function() { return Module.VW ? Module.VW.stats.firstCompleteFrameMs : -1; },
    frameStats: function() {
      return {count: frames.count, busyMs: frames.busyMs, sent: Module._velvane_web_frames_sent(),
              skipped: Module._velvane_web_frames_skipped()};
    },
    sounds: function() { var a = Module.VW && Module.VW.audio; return a ? a.log.slice() : []; },
    audioState: function() { var a = Module.VW && Module.VW.audio; return a ? a.ctx.state : 'none'; },
    musicPlaying: function() { var a = Module.VW && Module.VW.audio; return !!(a && a.music); },
    startedAt: started,
    // 'held', 'in use' or 'none': the page's lock on the store.
    storeLock: function() { return storeLock.state; },
  };

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function() {
      navigator.serviceWorker.register('sw.js').catch(function(e) { console.warn('no offline copy: ' + e); });
    });
  }
})();
