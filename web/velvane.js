// The page around the game: fetches what the first screen needs (one pack
// of pictures and cut-down fonts, the game's script and WebAssembly) with a
// progress bar, starts the game, then fetches the rest in the background;
// keeps the browser's Back, the page's visibility and the store's lock in
// step with the game; registers the service worker that keeps the site for
// offline play; and offers window.velvane to tests and probes.
(function() {
  'use strict';

  // What the build made (web/make_site.py): the hashed file names, the
  // first pack's index, the files fetched after the first frame, the whole
  // fonts and the characters the cut-down fonts hold.
  var ASSETS = /*@ASSETS@*/null;
  var FILES_CACHE = 'velvane-sudoku-files';
  var started = performance.now();
  var frames = {count: 0, busyMs: 0, t0: 0};
  var $ = function(id) { return document.getElementById(id); };

  var jpn = (function() {
    try {
      var v = localStorage.getItem('velvane-sudoku/langJpn');
      if (v === 'i:1') return true;
      if (v === 'i:0') return false;
    } catch (e) {}
    return /^ja/i.test(navigator.language || '');
  })();
  var TEXT = jpn ? {
    name: 'Puzzora Sudoku',
    failed: 'ゲームのファイルを読み込めませんでした。接続を確かめて、もう一度お試しください。',
    retry: 'もう一度',
    update: '新しいバージョンがあります。トップ画面に戻ると切り替わります。',
    upright: '縦向きにするとゲームを大きく表示できます。',
    inUse: 'このゲームは別のタブかウィンドウで開いています。',
    takeOver: 'ここで遊ぶ',
    ended: '「Puzzora Sudoku」を終了しました。',
    again: 'もう一度遊ぶ',
  } : {
    name: 'Velvane Sudoku',
    failed: 'Some of the game\'s files could not be loaded. Check your connection and try again.',
    retry: 'Retry',
    update: 'A new version is ready. It opens when you are back on the top screen.',
    upright: 'Turn your phone upright for a bigger game.',
    inUse: 'The game is open in another tab or window.',
    takeOver: 'Play here',
    ended: 'Velvane Sudoku has ended.',
    again: 'Play again',
  };
  document.documentElement.lang = jpn ? 'ja' : 'en';
  $('loading').querySelector('.name').textContent = TEXT.name;

  // ----- fetching, with progress and a retry -----

  var progress = {want: 0, got: 0};
  function showProgress() {
    var pct = progress.want ? Math.min(100, Math.round(100 * progress.got / progress.want)) : 0;
    $('loading').querySelector('.fill').style.width = pct + '%';
    $('loading').setAttribute('aria-valuenow', String(pct));
  }

  var failures = [];
  var notice = {kind: ''};
  function showNotice(kind, text, button, onButton, centre) {
    var n = $('notice');
    notice.kind = kind;
    n.querySelector('.text').textContent = text;
    var b = n.querySelector('button');
    b.textContent = button || '';
    b.style.display = button ? '' : 'none';
    b.onclick = onButton || null;
    n.classList.toggle('center', !!centre);
    n.style.display = 'block';
  }
  function hideNotice(kind) {
    if (notice.kind !== kind) return;
    notice.kind = '';
    $('notice').style.display = 'none';
  }
  function retryAll() {
    hideNotice('failed');
    var again = failures;
    failures = [];
    again.forEach(function(f) { f(); });
  }

  // The bytes of `url`; a failure shows the message with its retry, and the
  // promise settles only once a try succeeds.
  function fetchBytes(url, expected, counted) {
    return new Promise(function(resolve) {
      var attempt = function() {
        var got = 0;
        fetch(url).then(function(r) {
          if (!r.ok) throw new Error(url + ': ' + r.status);
          if (!r.body || !r.body.getReader) return r.arrayBuffer().then(function(b) { return new Uint8Array(b); });
          var reader = r.body.getReader(), parts = [];
          var pump = function() {
            return reader.read().then(function(step) {
              if (step.done) return;
              parts.push(step.value);
              got += step.value.length;
              if (counted) { progress.got += step.value.length; showProgress(); }
              return pump();
            });
          };
          return pump().then(function() {
            var all = new Uint8Array(got), at = 0;
            parts.forEach(function(p) { all.set(p, at); at += p.length; });
            return all;
          });
        }).then(function(bytes) {
          if (counted && got < expected) { progress.got += expected - got; showProgress(); }
          keep(url, bytes);
          resolve(bytes);
        }, function(e) {
          if (counted) { progress.got -= got; showProgress(); }
          console.warn('could not fetch ' + url + ' (' + ((e && e.message) || e) + ')');
          failures.push(attempt);
          showNotice('failed', TEXT.failed, TEXT.retry, retryAll, !firstFrameSeen);
        });
      };
      if (counted) progress.want += expected;
      attempt();
    });
  }

  // A file fetched before the service worker took the page over is put in
  // its cache here, so the worker never fetches it a second time.
  function keep(url, bytes) {
    if (!window.caches || (navigator.serviceWorker && navigator.serviceWorker.controller)) return;
    var type = /\.wasm$/.test(url) ? 'application/wasm' : /\.js$/.test(url) ? 'text/javascript' : '';
    var abs = new URL(url, location.href).href;
    caches.open(FILES_CACHE).then(function(c) {
      return c.put(abs, new Response(bytes, {headers: type ? {'Content-Type': type} : {}}));
    }).catch(function() {});
  }

  // ----- the game -----

  // One game per store: the page asks for the Web Lock named after the
  // store's prefix in localStorage (engine/web/WebStore.cpp) and holds it for
  // its whole life; the browser lets it go when the tab closes, reloads or
  // crashes. A second tab is refused it: it shows that the game is open
  // elsewhere, with a button that asks the holder to let go (over a
  // BroadcastChannel: the holder saves, releases the lock and shows the same
  // message). Module.storeLock says how it went (read by vw_store_lock):
  // state 'held', 'in use', or 'none' with the reason.
  var storeLock = {name: 'velvane-sudoku/', state: 'none', why: ''};
  var channel = typeof BroadcastChannel !== 'undefined' ? new BroadcastChannel('velvane-sudoku') : null;
  var releaseLock = null;
  function askLock(wait) {
    return new Promise(function(resolve) {
      if (!navigator.locks || !navigator.locks.request) {
        storeLock.why = 'this browser has no Web Locks' + (window.isSecureContext ? '' : ' on a page not served over https');
        resolve();
        return;
      }
      navigator.locks.request(storeLock.name, wait ? {mode: 'exclusive'} : {mode: 'exclusive', ifAvailable: true},
                              function(lock) {
        storeLock.state = lock ? 'held' : 'in use';
        resolve();
        if (lock) return new Promise(function(done) { releaseLock = done; }); // kept until let go
      }).catch(function(e) {
        storeLock.why = 'the browser refused the Web Lock (' + ((e && e.message) || e) + ')';
        resolve();
      });
    });
  }
  var lockAsked = askLock(false);

  function inUseScreen() {
    showNotice('in use', TEXT.inUse, channel ? TEXT.takeOver : '', takeOver, true);
    $('loading').style.display = 'none';
    $('canvas').style.visibility = 'hidden';
  }
  // This tab takes the game over: the holder lets go, then this page starts
  // again and gets the lock.
  function takeOver() {
    hideNotice('in use');
    $('loading').style.display = '';
    askLock(true).then(function() { location.reload(); });
    channel.postMessage('release');
  }
  if (channel) {
    channel.onmessage = function(e) {
      if (e.data !== 'release' || storeLock.state !== 'held' || !releaseLock) return;
      // Save as going to the background does, stop, and let the store go.
      if (Module.VW) Module.VW.stopped = true;
      if (Module._velvane_web_release_store) Module._velvane_web_release_store();
      storeLock.state = 'in use';
      gameStopped = true;
      var letGo = releaseLock;
      releaseLock = null;
      letGo();
      inUseScreen();
    };
  }
  var gameStopped = false;

  // The WebAssembly is compiled as it streams in, from the start, beside
  // the game's script and the first files (not once that script has run).
  // With the service worker's copy (a repeat visit) the browser may keep the
  // compiled code; on a first visit its bytes are counted as they come and
  // kept for the worker. Any failure falls back to the bytes fetched whole,
  // with the message and its retry.
  var fromWorker = !!(navigator.serviceWorker && navigator.serviceWorker.controller);
  var wasmModule = (function() {
    var whole = function() {
      return fetchBytes(ASSETS.wasm, ASSETS.wasmBytes, true).then(function(b) { return WebAssembly.compile(b); });
    };
    if (typeof WebAssembly.compileStreaming !== 'function' || typeof TransformStream !== 'function') return whole();
    if (fromWorker) return WebAssembly.compileStreaming(fetch(ASSETS.wasm)).catch(whole);
    var parts = [], got = 0;
    progress.want += ASSETS.wasmBytes;
    var counting = new TransformStream({transform: function(chunk, out) {
      parts.push(chunk);
      got += chunk.length;
      progress.got += chunk.length;
      showProgress();
      out.enqueue(chunk);
    }});
    return fetch(ASSETS.wasm).then(function(r) {
      if (!r.ok || !r.body) throw new Error(ASSETS.wasm + ': ' + r.status);
      return WebAssembly.compileStreaming(new Response(r.body.pipeThrough(counting),
                                                       {headers: {'Content-Type': 'application/wasm'}}));
    }).then(function(module) {
      var all = new Uint8Array(got), at = 0;
      parts.forEach(function(p) { all.set(p, at); at += p.length; });
      keep(ASSETS.wasm, all);
      return module;
    }, function(e) {
      console.warn('the WebAssembly did not stream in (' + ((e && e.message) || e) + ')');
      progress.want -= ASSETS.wasmBytes;
      progress.got -= got;
      return whole();
    });
  })();
  // The first screen's pictures come as one sheet in the first pack: it is
  // decoded as soon as the pack is in, beside the WebAssembly's download
  // and compiling (one decode costs a phone a fraction of thirty), and the
  // game draws each picture from its part of it: path -> {w, h, at: [x, y]
  // on the sheet, src: the sheet once decoded, ready: a promise of it},
  // handed to the game's side, which draws no frame before they are in.
  var pictures = {};
  // A PNG's pixels: with the browser's image decoder where it has one (the
  // bytes go to it straight, where an image read from a Blob waits for the
  // page's busy thread at each step), else through a Blob.
  function decodePNG(png) {
    var blob = function() { return createImageBitmap(new Blob([png], {type: 'image/png'})); };
    if (typeof ImageDecoder !== 'function') return blob();
    try {
      var decoder = new ImageDecoder({data: png, type: 'image/png'});
      return decoder.decode().then(function(r) {
        return createImageBitmap(r.image).then(function(bmp) { r.image.close(); decoder.close(); return bmp; });
      }).catch(blob);
    } catch (e) {
      return blob();
    }
  }
  var firstPack = fetchBytes(ASSETS.pack, ASSETS.packBytes, true).then(function(bytes) {
    var sheet = ASSETS.sheet;
    performance.mark('velvane-pack'); // the first pack is in
    var whole = decodePNG(bytes.subarray(sheet.at, sheet.at + sheet.bytes));
    sheet.parts.forEach(function(part) {
      var pic = pictures['/content/' + part[0]] = {w: part[3], h: part[4], at: [part[1], part[2]], src: null};
      pic.ready = whole.then(function(all) { pic.src = all; return all; });
      pic.ready.catch(function() {}); // said when the game asks for it
    });
    whole.then(function() { performance.mark('velvane-pictures'); }, function(e) {
      // A damaged copy of the pack: the first frame cannot be drawn whole, so
      // say so; the retry drops the copy kept for the service worker, fetches
      // the pack again past the browser's own cache, and starts again.
      console.warn('the first pictures could not be decoded (' + ((e && e.message) || e) + ')');
      failures.push(function() {
        var abs = new URL(ASSETS.pack, location.href).href;
        var dropped = window.caches ? caches.open(FILES_CACHE).then(function(c) { return c.delete(abs); }) : Promise.resolve();
        dropped.then(function() { return fetch(abs, {cache: 'reload'}); })
          .catch(function() {}).then(function() { location.reload(); });
      });
      showNotice('failed', TEXT.failed, TEXT.retry, retryAll, !firstFrameSeen);
    });
    return bytes;
  });
  // The Japanese font: before the first frame for a player in Japanese,
  // after it (first of the later files) otherwise. One who opens on the top
  // screen gets only its texts' characters before it (a file of its own),
  // the whole cut-down font first of the later files; one who reopens a
  // puzzle (a reload in mid-puzzle) gets it whole at once.
  var reopens = false;
  try { reopens = !!localStorage.getItem('velvane-sudoku/puzzleOnShow'); } catch (e) {}
  var jaFirst = jpn && !reopens ? ASSETS.jaFirst : jpn ? ASSETS.jaFont : null;
  var jaFont = jaFirst ? fetchBytes(jaFirst.url, jaFirst.bytes, true) : null;

  // The puzzle bank's packs come after the first frame, but a reload in
  // mid-puzzle reopens its puzzle at start, and the top screen's Continue
  // checks the game played last against its puzzle: the packs of those two
  // (read from the store as the game keeps them, "progress<stem>-<question>")
  // come with the first files.
  var laterByPath = {};
  ASSETS.later.forEach(function(f) { laterByPath[f.path] = f; });
  var startPacks = (function() {
    var keys = [];
    try {
      var onShow = localStorage.getItem('velvane-sudoku/puzzleOnShow');
      var order = localStorage.getItem('velvane-sudoku/progressOrder');
      if (onShow) keys.push(onShow.substring(2));
      if (order) keys.push(order.substring(2).split(' ')[0]);
    } catch (e) {}
    var packs = [];
    keys.forEach(function(k) {
      var m = /^progress([A-Za-z]+Pack\d+)-\d+$/.exec(k);
      var f = m && laterByPath['bank/' + m[1] + '.txt'];
      if (f && packs.indexOf(f) < 0) packs.push(f);
    });
    return packs;
  })();
  var startPackBytes = Promise.all(startPacks.map(function(f) { return fetchBytes(f.url, f.bytes, true); }));
  var firstFiles = Promise.all([firstPack, jaFont, startPackBytes]);

  function writeFile(path, bytes) {
    var FS = Module.FS;
    var dir = path.substring(0, path.lastIndexOf('/'));
    FS.mkdirTree(dir);
    FS.writeFile(path, bytes);
  }

  // Empty files at `paths`, made straight in their folders (a few hundred
  // at start-up: a path walk and an open, write and close each would cost
  // a phone a frame).
  function emptyFiles(paths) {
    var FS = Module.FS, folders = {};
    paths.forEach(function(path) {
      var cut = path.lastIndexOf('/'), dir = path.substring(0, cut);
      var node = folders[dir];
      if (!node) {
        FS.mkdirTree(dir);
        node = folders[dir] = FS.lookupPath(dir).node;
      }
      var name = path.substring(cut + 1);
      if (node.node_ops && node.node_ops.mknod) {
        try { node.node_ops.mknod(node, name, 0x81b6 /* a file, rw-rw-rw- */, 0); return; } catch (e) {}
      }
      writeFile(path, new Uint8Array(0));
    });
  }

  var Module = {
    canvas: $('canvas'),
    noInitialRun: true, // main() waits for the fonts
    print: function(t) { console.log(t); },
    printErr: function(t) { console.warn(t); },
    locateFile: function(name) { return name === 'velvane-sudoku.wasm' ? ASSETS.wasm : name; },
    instantiateWasm: function(info, receive) {
      performance.mark('velvane-js'); // the game's script has run
      var module = null;
      var made = wasmModule.then(function(m) { module = m; return WebAssembly.instantiate(m, info); });
      made.then(function(instance) { performance.mark('velvane-wasm'); receive(instance, module); },
                function(e) { console.error('the game could not start: ' + e); });
      return {};
    },
    // The first pack is written into the program's files before main();
    // the files that come later are there from the start, empty, so that
    // the game finds every name it looks for (the packs of the puzzle bank,
    // which it does not look for by name, excepted).
    preRun: [function() {
      Module.addRunDependency('velvane-first');
      firstFiles.then(function(both) {
        var bytes = both[0];
        writeFile('/content/' + ASSETS.jaFont.path, both[1] || new Uint8Array(0));
        ASSETS.first.forEach(function(f) { writeFile('/content/' + f[0], bytes.subarray(f[1], f[1] + f[2])); });
        emptyFiles(Object.keys(pictures));
        Object.keys(pictures).forEach(function(p) { Module.VW.decoded[p] = pictures[p]; });
        emptyFiles(ASSETS.later.filter(function(f) { return !/^bank\//.test(f.path); })
                               .map(function(f) { return '/content/' + f.path; }));
        startPacks.forEach(function(f, i) {
          writeFile('/content/' + f.path, both[2][i]);
          f.in = true;
        });
        Module.removeRunDependency('velvane-first');
      });
    }],
    // Time spent in each frame of the game (its update, layout and the
    // canvas calls), for the probes.
    preMainLoop: function() { frames.t0 = performance.now(); },
    postMainLoop: function() {
      frames.busyMs += performance.now() - frames.t0;
      frames.count++;
      afterFrame();
    },
    onRuntimeInitialized: function() {
      performance.mark('velvane-runtime'); // the wasm and the first pack are in
      var VW = Module.VW;
      VW.later = {};
      ASSETS.later.forEach(function(f) { VW.later['/content/' + f.path] = f; });
      if (!jpn) {
        VW.later['/content/' + ASSETS.jaFont.path] = ASSETS.jaFont;
        VW.expectFont('/content/' + ASSETS.jaFont.path, ASSETS.jaFont.metrics);
      } else if (jaFirst === ASSETS.jaFirst) {
        // The top screen's characters now, the rest when the whole font comes.
        VW.whenArrived('/content/' + ASSETS.jaFont.path, function(b) {
          VW.addFont('/content/' + ASSETS.jaFont.path, b).then(VW.fontsChanged);
        });
      }
      Object.keys(ASSETS.cutMetrics).forEach(function(p) { VW.fontInfo['/content/' + p] = ASSETS.cutMetrics[p]; });
      VW.subsetChars = new Set(Array.from(ASSETS.chars, function(c) { return c.codePointAt(0); }));
      VW.wantFullFonts = fetchFullFonts;
      Module.wantFile = wantFile;
      Promise.all([VW.loadFonts('/content/fonts'), lockAsked]).then(function() {
        performance.mark('velvane-fonts');
        if (storeLock.state === 'in use') {
          inUseScreen();
          console.log('velvane: the game is already running on ' + storeLock.name + '; close it first.');
          return;
        }
        // ?seed=N makes the random draws repeatable (the browser tests).
        var seed = new URLSearchParams(location.search).get('seed');
        Module.callMain(seed !== null && /^\d+$/.test(seed) ? ['--seed', seed] : []);
        performance.mark('velvane-main');
        startHistory();
      });
    },
    onAbort: function(what) { console.error('the game stopped: ' + what); },
    // Exit on the top screen: a page cannot close itself, so it goes back
    // to the page before the game (an installed app closes on that); opened
    // on its own, it says the game has ended and offers to start it again.
    onGameEnded: function() {
      gameStopped = true;
      Module.VW.stopped = true;
      if (hist.before > 1) {
        history.go(-(hist.entries + 1));
      } else {
        $('canvas').style.visibility = 'hidden';
        showNotice('ended', TEXT.ended, TEXT.again, function() { location.reload(); }, true);
      }
    },
  };
  Module.storeLock = storeLock;
  window.Module = Module;

  // The game's script. On a first visit fetched as the other files are
  // (its progress counted, kept for the service worker, retried), then run;
  // from the service worker's copy it is run from its own address, so that
  // the browser keeps its compiled code for the next start.
  function runFetchedScript() {
    fetchBytes(ASSETS.js, ASSETS.jsBytes, true).then(function(bytes) {
      var script = document.createElement('script');
      script.src = URL.createObjectURL(new Blob([bytes], {type: 'text/javascript'}));
      document.body.appendChild(script);
    });
  }
  if (fromWorker) {
    var script = document.createElement('script');
    script.src = ASSETS.js;
    script.onerror = function() { script.remove(); runFetchedScript(); };
    document.body.appendChild(script);
  } else {
    runFetchedScript();
  }

  // On a first visit the canvas takes its pixels once the files are asked
  // for, while they come in: the first fill of a phone's canvas (over three
  // million pixels) costs it a frame's time, which the game's first frame
  // then does not wait for (from the offline copy the files come at once,
  // and the page has no time to spare). Sized as the game sizes it
  // (engine/web/library_velvane.js), so the game keeps it; out of sight
  // under the loading screen until the first frame, so that the page does
  // not hand its pixels over at each of the bar's steps.
  if (!fromWorker) setTimeout(function() {
    if (Module.VW && Module.VW.canvas) return; // the game has it already
    var c = $('canvas'), r = c.getBoundingClientRect(), dpr = window.devicePixelRatio || 1;
    c.width = Math.max(1, Math.round(Math.max(1, r.width) * dpr));
    c.height = Math.max(1, Math.round(Math.max(1, r.height) * dpr));
    var ctx = c.getContext('2d', {alpha: false});
    if (!ctx) return;
    ctx.fillStyle = '#dcedc8';
    ctx.fillRect(0, 0, c.width, c.height);
  }, 0);

  // ----- after the first frame -----

  var firstFrameSeen = false;
  var laterDone = null;
  function afterFrame() {
    var VW = Module.VW;
    // The rest comes once a frame is drawn: what the top screen needs is in
    // by then, and a game that opens on another screen (a reload in
    // mid-puzzle) shows it whole only with the rest.
    if (!laterDone && VW && VW.stats.framesDrawn > 0) {
      laterDone = fetchLater();
      laterDone.then(registerWorker);
    }
    if (!firstFrameSeen && VW && VW.stats.firstCompleteFrameMs >= 0) {
      firstFrameSeen = true;
      if (!gameStopped) $('canvas').style.visibility = '';
      showLoading();
      if (notice.kind === 'failed') $('notice').classList.remove('center');
      landscapeHint();
    }
    followScreens();
  }

  // The loading bar: until the first frame, and afterwards while the game
  // waits for a file the player needs now (a pack's puzzles), from a
  // quarter of a second on, so that a quick one does not flash it.
  var waits = {count: 0, timer: null, shown: false};
  function showLoading() {
    if (gameStopped) return;
    $('loading').style.display = !firstFrameSeen || waits.shown ? '' : 'none';
  }

  // The other pictures, the packs, then the sounds, the music last, a few at
  // a time (the whole Japanese font first where it did not come before). A
  // file the game asks for (wantFile) goes at once, ahead of the queue.
  var laterQueue = ASSETS.later.filter(function(f) { return startPacks.indexOf(f) < 0; });
  if (jaFirst !== ASSETS.jaFont) laterQueue.unshift(ASSETS.jaFont);
  function fetchLaterFile(f, counted) {
    if (!f.fetching) {
      var i = laterQueue.indexOf(f);
      if (i >= 0) laterQueue.splice(i, 1);
      f.fetching = fetchBytes(f.url, f.bytes, !!counted).then(function(bytes) {
        Module.VW.fileArrived('/content/' + f.path, bytes);
      });
    }
    return f.fetching;
  }
  function fetchLater() {
    var next = function() {
      var f = laterQueue.shift();
      if (!f) return Promise.resolve();
      return fetchLaterFile(f).then(next);
    };
    var lanes = [];
    for (var i = 0; i < 4; ++i) lanes.push(next());
    // Every file, those the game asked for ahead of the queue too.
    return Promise.all(lanes).then(function() {
      return Promise.all(ASSETS.later.map(function(f) { return f.fetching; }));
    }).then(function() { performance.mark('velvane-later'); });
  }
  function wantFile(path, shown) {
    var f = laterByPath[path.replace(/^\/content\//, '')];
    if (!f || f.in) return;
    if (shown) {
      waits.count++;
      if (!firstFrameSeen) {
        waits.shown = true;
      } else if (!waits.timer) {
        // The bar counts what the player waits for now.
        progress.want = progress.got = 0;
        showProgress();
        waits.timer = setTimeout(function() { waits.shown = waits.count > 0; showLoading(); }, 250);
      }
    }
    fetchLaterFile(f, shown).then(function() {
      if (!shown) return;
      if (--waits.count > 0) return;
      clearTimeout(waits.timer);
      waits.timer = null;
      waits.shown = false;
      showLoading();
    });
  }

  // The whole fonts, for a text with a character the cut-down ones lack
  // (a typed name); fetched once.
  var fullFonts = null;
  function fetchFullFonts() {
    if (fullFonts) return;
    fullFonts = Promise.all(Object.keys(ASSETS.fullFonts).map(function(rel) {
      var f = ASSETS.fullFonts[rel];
      return fetchBytes(f.url, f.bytes, false).then(function(bytes) {
        return Module.VW.addFullFont('/content/' + rel, bytes);
      });
    })).then(function() { Module.VW.fullFontsIn(); performance.mark('velvane-full-fonts'); });
  }

  // ----- Back: the game's back -----

  // Each screen pushed on the game's stack has a history entry of its own,
  // and so has the top screen (one above the page's own), so the browser's
  // Back (a phone's back gesture) comes to the game, which does what its own
  // Back does: closes a dialog, pops a screen, or on the top screen asks to
  // leave. A screen the game pops itself takes its entry with it.
  var hist = {on: false, entries: 0, goingBack: 0, before: history.length};
  function startHistory() {
    hist.on = true;
    history.replaceState({velvane: 0}, '');
    window.addEventListener('popstate', function() {
      if (hist.goingBack) { hist.goingBack--; return; }
      hist.entries = Math.max(0, hist.entries - 1);
      if (!gameStopped && Module._velvane_web_key) Module._velvane_web_key(0);
    });
  }
  function followScreens() {
    if (!hist.on || gameStopped || !Module._velvane_web_screen_count) return;
    var depth = Module._velvane_web_screen_count();
    if (depth !== hist.depth) {
      var changed = hist.depth !== undefined;
      hist.depth = depth;
      if (changed) screenChanged(depth);
    }
    if (hist.goingBack) return;
    if (depth > hist.entries) {
      while (hist.entries < depth) history.pushState({velvane: ++hist.entries}, '');
    } else if (depth < hist.entries && depth > 0) {
      hist.goingBack = 1;
      history.go(depth - hist.entries);
      hist.entries = depth;
    }
  }

  // ----- the page hidden: the game goes to the background -----

  // (engine/web/library_velvane.js hands visibilitychange to the game.)

  // ----- service worker: offline copy and updates -----

  var update = {ready: false, worker: null};
  function registerWorker() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('sw.js').then(function(reg) {
      var watch = function(w) {
        if (!w) return;
        var check = function() {
          if (w.state === 'installed' && navigator.serviceWorker.controller) {
            update.ready = true;
            update.worker = w;
            showNotice('update', TEXT.update, '', null, false);
            setTimeout(function() { hideNotice('update'); }, 6000);
          }
        };
        w.addEventListener('statechange', check);
        check();
      };
      watch(reg.waiting || reg.installing);
      reg.addEventListener('updatefound', function() { watch(reg.installing); });
    }).catch(function(e) { console.warn('no offline copy: ' + e); });
    var reloading = false;
    navigator.serviceWorker.addEventListener('controllerchange', function() {
      if (update.ready && !reloading) { reloading = true; location.reload(); }
    });
  }
  // A waiting new version takes over at the next change of screen that
  // comes back to the top screen: the game has saved everything by then,
  // and the page starts again on the screen the player was going to.
  function screenChanged(depth) {
    if (!update.ready || !update.worker || depth !== 1) return;
    update.worker.postMessage('take over');
    update.worker = null;
  }

  // ----- landscape -----

  // The game keeps its full height when the phone lies on its side, and the
  // page says once that it is bigger upright.
  function landscapeHint() {
    var check = function() {
      var touch = navigator.maxTouchPoints > 0;
      if (!touch || window.innerWidth <= window.innerHeight) return;
      try {
        if (localStorage.getItem('velvane-sudoku-upright-hint')) return;
        localStorage.setItem('velvane-sudoku-upright-hint', '1');
      } catch (e) {}
      var h = $('hint');
      h.textContent = TEXT.upright;
      h.style.display = 'block';
      setTimeout(function() { h.style.display = 'none'; }, 4000);
      window.removeEventListener('resize', check);
    };
    window.addEventListener('resize', check);
    check();
  }

  // For tests and probes only.
  window.velvane = {
    // The node dump of the running scene, as velvane-drive's `dump` prints it.
    dump: function() { return Module.UTF8ToString(Module._velvane_web_dump()); },
    ready: function() { return !!(Module.VW && Module.VW.stats.firstCompleteFrameMs >= 0); },
    // Milliseconds from navigation to the first frame with every picture drawn.
    firstFrameMs: function() { return Module.VW ? Module.VW.stats.firstCompleteFrameMs : -1; },
    frameStats: function() {
      return {count: frames.count, busyMs: frames.busyMs, sent: Module._velvane_web_frames_sent(),
              skipped: Module._velvane_web_frames_skipped()};
    },
    sounds: function() { var a = Module.VW && Module.VW.audio; return a ? a.log.slice() : []; },
    // The audio context's state: 'none' before the game opened its sound,
    // 'not made' until the first sound is decoded.
    audioState: function() { var a = Module.VW && Module.VW.audio; return a ? (a.ctx ? a.ctx.state : 'not made') : 'none'; },
    musicPlaying: function() { var a = Module.VW && Module.VW.audio; return !!(a && a.music); },
    startedAt: started,
    // 'held', 'in use' or 'none': the page's lock on the store.
    storeLock: function() { return storeLock.state; },
    // Resolves once every file fetched after the first frame is in.
    laterLoaded: function() { return laterDone || Promise.reject(new Error('no first frame yet')); },
    // What the page shows over the game: '' or the notice's kind.
    notice: function() { return notice.kind; },
    updateReady: function() { return update.ready; },
    // The box of the button under a touch now ('x y w h', design points).
    pushed: function() { return Module.UTF8ToString(Module._velvane_web_pushed()); },
    // The characters of the Japanese font's first cut (the top screen's).
    firstFontChars: function() { return ASSETS.jaFirst.chars; },
    // The game's minimum touch size in design points (44 CSS pixels).
    touchPoints: function() { return Module._velvane_web_min_touch ? Module._velvane_web_min_touch() : 0; },
  };
})();
