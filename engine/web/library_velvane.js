// The page's side of the browser backend (engine/web/WebBridge.h): the
// canvas, pictures, text, sound, localStorage and fetch. Linked into the
// game's script with --js-library; `VW` holds the page state and is handed
// to the page as Module.VW (web/velvane.js starts the game with it).

mergeInto(LibraryManager.library, {
  $VW__postset: 'Module["VW"] = VW;',
  $VW: {
    canvas: null,
    ctx: null,
    cssW: 1, cssH: 1, pxW: 1, pxH: 1,
    redraw: true,
    images: [null],     // id -> {src, w, h, tints}
    freeIds: [],
    decoding: 0,        // pictures still being decoded
    fonts: {},          // path -> {family, upem, asc, desc, gap}
    measure: null,      // a 2-D context for text widths
    measureFont: '',
    styles: null,       // packed RGBA -> CSS colour (a Map)
    clips: [],
    stats: {firstCompleteFrameMs: -1, framesDrawn: 0, missingImages: 0},
    textInput: null,
    textOn: false,
    pointer: null,      // the one pointer followed, as the engine takes one touch at a time
    audio: null,
    storeKeys: [],
    fetches: null,      // request id -> AbortController (a Map)
    // Files the page fetches after the first frame (web/velvane.js): path ->
    // {size: [w, h] of a picture}. They are in the file system from the
    // start, empty; a picture or sound asked for before its bytes are in
    // waits in `waiting` and is decoded when they come.
    later: {},
    waiting: {},        // path -> [function(bytes)]
    subsetChars: null,  // code points the cut-down fonts hold (a Set)
    wantFullFonts: null, // asks the page for the whole fonts
    fullFamilies: [],
    background: [220, 237, 200], // drawn outside the game's area

    // ----- start-up, called by the page before main() -----

    // Reads each shipped font from the content, checks its metrics and
    // registers it with the page as a FontFace, so that labels never fall
    // back to the browser's fonts.
    // A font still on its way (an empty file of VW.later) is registered when
    // it comes (fontArrived).
    loadFonts: function(dir) {
      var names;
      try { names = FS.readdir(dir); } catch (e) { return Promise.resolve(); }
      var jobs = [];
      names.forEach(function(name) {
        if (!/\.(ttf|otf)$/i.test(name)) return;
        var path = dir + '/' + name;
        var bytes = FS.readFile(path);
        if (!bytes.length && VW.later[path]) {
          VW.whenArrived(path, function(b) { VW.addFont(path, b).then(VW.fontsChanged); });
          return;
        }
        jobs.push(VW.addFont(path, bytes));
      });
      return Promise.all(jobs).then(VW.buildStacks);
    },
    // Fonts on their way: path -> metrics and advances from the build
    // (web/make_site.py), so that texts are laid out as they will be drawn.
    pending: {},
    expectFont: function(path, m) {
      var adv = new Map();
      m.advances.split(',').forEach(function(pair) {
        var kv = pair.split(':');
        adv.set(parseInt(kv[0], 16), +kv[1]);
      });
      VW.pending[path] = {upem: m.upem, asc: m.asc, desc: m.desc, gap: m.gap, adv: adv};
    },
    pendingWidth: function(f, px, text) {
      var units = 0;
      for (var i = 0; i < text.length; ++i) {
        var c = text.codePointAt(i);
        if (c > 0xffff) ++i;
        var a = f.adv.get(c);
        units += a === undefined ? f.upem : a;
      }
      return units * px / f.upem;
    },
    fontCount: 0,
    // Metrics the build wrote for fonts it ships in a form whose tables the
    // page does not read (WOFF2): path -> {upem, asc, desc, gap}.
    fontInfo: {},
    addFont: function(path, bytes) {
      var known = VW.fontInfo[path];
      var metrics = known ? {upem: known.upem, asc: known.asc, desc: known.desc, gap: known.gap} : VW.fontMetrics(bytes);
      if (!metrics) { err('not a usable font: ' + path); return Promise.resolve(); }
      metrics.family = 'velvane-font-' + (VW.fontCount++);
      var face = new FontFace(metrics.family, bytes);
      return face.load().then(function(f) {
        document.fonts.add(f);
        VW.fonts[path] = metrics;
        delete VW.pending[path];
      }, function(e) { err('font ' + path + ' did not load: ' + e); });
    },
    // A character a face lacks is taken from the other shipped faces (the
    // whole fonts last, once in), never from the browser's own fonts.
    buildStacks: function() {
      var all = Object.keys(VW.fonts).map(function(p) { return VW.fonts[p].family; });
      var extra = VW.fullFamilies.map(function(x) { return ', "' + x + '"'; }).join('');
      Object.keys(VW.fonts).forEach(function(p) {
        var f = VW.fonts[p];
        f.stack = [f.family].concat(all.filter(function(x) { return x !== f.family; }))
          .map(function(x) { return '"' + x + '"'; }).join(', ') + extra;
      });
    },
    // A font came in after the first frame: the texts drawn so far are
    // drawn again, and those it serves laid out again.
    fontsChanged: function() {
      VW.buildStacks();
      VW.measureFont = '';
      VW.images.forEach(function(img) { if (img && img.text) VW.textChanged(img); });
      VW.redraw = true;
      _velvane_web_fonts_changed();
    },

    // The bytes of a file fetched after the first frame: into the file
    // system, and to whatever waits for them, the game's own waits too.
    fileArrived: function(path, bytes) {
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
      if (VW.later[path]) VW.later[path].in = true;
      var w = VW.waiting[path];
      delete VW.waiting[path];
      if (w) w.forEach(function(f) { f(bytes); });
      var n = lengthBytesUTF8(path) + 1, p = _malloc(n);
      stringToUTF8(path, p, n);
      _velvane_web_content_arrived(p);
      _free(p);
    },
    // The first screen's pictures, on one sheet of the first pack decoded as
    // soon as it is in (web/velvane.js): path -> {w, h, at: [x, y] on the
    // sheet, src: the sheet once decoded, ready: a promise of it}. Their
    // files are empty.
    decoded: {},

    // A file that will come later: calls `f` with its bytes when it does.
    whenArrived: function(path, f) {
      (VW.waiting[path] = VW.waiting[path] || []).push(f);
    },

    // A whole font replacing its cut-down copy: registered as a face of its
    // own, put after every face of each font's stack (the cut-down faces
    // draw the characters they hold as the whole ones would).
    addFullFont: function(path, bytes) {
      var family = 'velvane-full-' + VW.fullFamilies.length;
      var face = new FontFace(family, bytes);
      return face.load().then(function(f) {
        document.fonts.add(f);
        VW.fullFamilies.push(family);
      }, function(e) { err('font ' + path + ' did not load: ' + e); });
    },
    fullFontsIn: function() { VW.fontsChanged(); },
    // Whether `text` has a character the cut-down fonts lack.
    needsFullFont: function(text) {
      if (!VW.subsetChars || VW.fullFamilies.length) return false;
      for (var i = 0; i < text.length; ++i) {
        var c = text.codePointAt(i);
        if (c > 0xffff) ++i;
        if (c >= 0x20 && !VW.subsetChars.has(c)) return true;
      }
      return false;
    },
    // A text's picture is drawn when a frame first shows it, in the colour
    // it is shown in: white for its own picture, straight in a tint's colour
    // for that tint's copy (the same pixels as white multiplied by it), so a
    // label shown in one colour is drawn once.
    textChanged: function(img) {
      img.tints = null;
      img.inked = false;
    },
    drawText: function(img, canvas, colour) {
      var t = img.text, f = VW.fonts[t.path];
      var c = canvas.getContext('2d');
      // A new canvas is clear already.
      if (canvas.drawnOn) c.clearRect(0, 0, img.w, img.h);
      canvas.drawnOn = true;
      if (!f) return;
      c.font = t.px + 'px ' + f.stack;
      c.fillStyle = colour;
      c.textBaseline = 'alphabetic';
      var ascent = Math.ceil(f.asc * t.px / f.upem);
      for (var i = 0; i < t.lines.length; ++i) {
        if (t.lines[i]) c.fillText(t.lines[i], t.xs[i] || 0, i * t.lineHeight + ascent);
      }
    },

    // units per em (head) and ascender, descender, line gap (hhea): the
    // numbers the desktop's FreeType takes a font's line height from.
    fontMetrics: function(b) {
      if (b.length < 12) return null;
      var be16 = function(o) { return (b[o] << 8) | b[o + 1]; };
      var s16 = function(o) { var v = be16(o); return v >= 0x8000 ? v - 0x10000 : v; };
      var be32 = function(o) { return ((b[o] << 24) | (b[o + 1] << 16) | (b[o + 2] << 8) | b[o + 3]) >>> 0; };
      var tables = be16(4), head = -1, hhea = -1;
      for (var i = 0; i < tables; ++i) {
        var rec = 12 + 16 * i;
        if (rec + 16 > b.length) return null;
        var tag = String.fromCharCode(b[rec], b[rec + 1], b[rec + 2], b[rec + 3]);
        if (tag === 'head') head = be32(rec + 8);
        if (tag === 'hhea') hhea = be32(rec + 8);
      }
      if (head < 0 || hhea < 0 || head + 20 > b.length || hhea + 10 > b.length) return null;
      var upem = be16(head + 18);
      if (!upem) return null;
      return {upem: upem, asc: s16(hhea + 4), desc: s16(hhea + 6), gap: s16(hhea + 8)};
    },

    // ----- view -----

    resize: function() {
      var c = VW.canvas;
      var r = c.getBoundingClientRect();
      var dpr = window.devicePixelRatio || 1;
      VW.cssW = Math.max(1, r.width);
      VW.cssH = Math.max(1, r.height);
      var w = Math.max(1, Math.round(VW.cssW * dpr)), h = Math.max(1, Math.round(VW.cssH * dpr));
      if (c.width !== w || c.height !== h) {
        c.width = w;
        c.height = h;
      }
      VW.pxW = w;
      VW.pxH = h;
      VW.redraw = true;
      if (VW.textBox) VW.liftForKeyboard();
    },

    style: function(r, g, b, a) {
      var key = ((r << 24) | (g << 16) | (b << 8) | a) >>> 0;
      var s = VW.styles.get(key);
      if (!s) {
        s = 'rgba(' + r + ',' + g + ',' + b + ',' + (a / 255) + ')';
        VW.styles.set(key, s);
      }
      return s;
    },

    newCanvas: function(w, h) {
      if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(w, h);
      var c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      return c;
    },

    // A copy of a picture multiplied by a colour (the tint of a label or a
    // sprite), kept per colour until the picture changes.
    tinted: function(img, r, g, b) {
      var key = (r << 16) | (g << 8) | b;
      if (!img.tints) img.tints = new Map();
      var t = img.tints.get(key);
      if (t) return t;
      var w = img.w, h = img.h;
      t = VW.newCanvas(w, h);
      if (img.text) {
        VW.drawText(img, t, VW.style(r, g, b, 255));
        img.tints.set(key, t);
        return t;
      }
      var c = t.getContext('2d');
      VW.drawPicture(c, img, img.src, w, h);
      c.globalCompositeOperation = 'multiply';
      c.fillStyle = VW.style(r, g, b, 255);
      c.fillRect(0, 0, w, h);
      c.globalCompositeOperation = 'destination-in';
      VW.drawPicture(c, img, img.src, w, h);
      img.tints.set(key, t);
      return t;
    },

    // Draws `src` (the picture's own pixels or a tinted copy) at the origin,
    // w x h; a picture of the first pack's sheet is its part of the sheet.
    drawPicture: function(c, img, src, w, h) {
      if (img.cut && src === img.src) c.drawImage(src, img.cut[0], img.cut[1], img.w, img.h, 0, 0, w, h);
      else c.drawImage(src, 0, 0, w, h);
    },

    // A plain fill in pixels: no transform, no transparency of its own.
    solid: function(c, r, g, b, a) {
      c.setTransform(1, 0, 0, 1, 0, 0);
      c.globalAlpha = 1;
      c.globalCompositeOperation = 'source-over';
      c.fillStyle = VW.style(r, g, b, a);
    },

    applyClip: function() {
      var c = VW.ctx;
      c.restore();
      c.save();
      if (VW.clips.length) {
        var r = VW.clips[VW.clips.length - 1];
        c.setTransform(1, 0, 0, 1, 0, 0);
        c.beginPath();
        c.rect(r[0], r[1], r[2], r[3]);
        c.clip();
      }
    },

    // One frame's commands (see WebBackend.cpp for their layout). Until the
    // first whole frame, none is drawn while pictures are being decoded: the
    // loading screen covers the canvas until then.
    draw: function(q) {
      if (VW.stats.firstCompleteFrameMs < 0 && VW.decoding > 0) {
        VW.redraw = true;
        return;
      }
      var c = VW.ctx;
      VW.redraw = false;
      c.setTransform(1, 0, 0, 1, 0, 0);
      c.globalAlpha = 1;
      c.globalCompositeOperation = 'source-over';
      c.fillStyle = VW.style(VW.background[0], VW.background[1], VW.background[2], 255);
      c.fillRect(0, 0, VW.pxW, VW.pxH);
      c.save();
      VW.clips.length = 0;
      var missing = 0;
      var i = 0, n = q.length;
      while (i < n) {
        var op = q[i];
        if (op === 1) {
          var img = VW.images[q[i + 1]];
          if (img && img.src) {
            var src = img.src;
            var r = q[i + 10], g = q[i + 11], b = q[i + 12];
            if (r !== 255 || g !== 255 || b !== 255) {
              src = VW.tinted(img, r, g, b);
            } else if (img.text && !img.inked) {
              VW.drawText(img, src, '#fff');
              img.inked = true;
            }
            c.setTransform(q[i + 2], q[i + 3], q[i + 4], q[i + 5], q[i + 6], q[i + 7]);
            c.globalAlpha = q[i + 13] / 255;
            c.globalCompositeOperation = q[i + 14] ? 'lighter' : 'source-over';
            VW.drawPicture(c, img, src, q[i + 8], q[i + 9]);
          } else {
            ++missing;
          }
          i += 15;
        } else if (op === 2) {
          VW.solid(c, q[i + 5], q[i + 6], q[i + 7], q[i + 8]);
          c.fillRect(q[i + 1], q[i + 2], q[i + 3] - q[i + 1], q[i + 4] - q[i + 2]);
          i += 9;
        } else if (op === 3) {
          VW.solid(c, q[i + 9], q[i + 10], q[i + 11], q[i + 12]);
          c.beginPath();
          c.moveTo(q[i + 1], q[i + 2]);
          c.lineTo(q[i + 3], q[i + 4]);
          c.lineTo(q[i + 5], q[i + 6]);
          c.lineTo(q[i + 7], q[i + 8]);
          c.closePath();
          c.fill();
          i += 13;
        } else if (op === 4) {
          VW.clips.push([q[i + 1], q[i + 2], q[i + 3], q[i + 4]]);
          VW.applyClip();
          i += 5;
        } else if (op === 5) {
          VW.clips.pop();
          VW.applyClip();
          i += 1;
        } else {
          break; // not ours: stop rather than misread the rest
        }
      }
      c.restore();
      VW.stats.framesDrawn++;
      VW.a11yUpdate();
      VW.stats.missingImages = missing;
      if (!missing && VW.stats.firstCompleteFrameMs < 0 && n > 0) VW.stats.firstCompleteFrameMs = performance.now();
    },

    // ----- input -----

    // ----- the screen reader's page -----
    // The game's buttons and board mirrored as real, labelled elements
    // (velvane_web_a11y says what is shown), kept in step after every drawn
    // frame; its announcements go to a polite live region. The elements sit
    // out of sight: the canvas is what the eye sees.
    a11yBuilt: false,
    a11yLast: '',
    a11yBuild: function() {
      var root = document.createElement('div');
      root.id = 'velvane-a11y';
      root.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;overflow:hidden;' +
                           'clip-path:inset(50%);white-space:nowrap;';
      var part = function(role, label) {
        var e = document.createElement('div');
        e.setAttribute('role', role);
        if (label) e.setAttribute('aria-label', label);
        root.appendChild(e);
        return e;
      };
      VW.a11yControls = part('toolbar', 'Controls');
      VW.a11yGrid = part('grid', 'Board');
      VW.a11yNumbers = part('toolbar', 'Numbers');
      VW.a11ySay = part('status');
      VW.a11ySay.setAttribute('aria-live', 'polite');
      VW.a11yRows = [];
      VW.a11yCells = [];
      for (var r = 0; r < 9; ++r) {
        var row = document.createElement('div');
        row.setAttribute('role', 'row');
        for (var c = 0; c < 9; ++c) {
          var cell = document.createElement('div');
          cell.setAttribute('role', 'gridcell');
          cell.tabIndex = -1;
          cell.addEventListener('click', VW.a11yTapOf(cell));
          row.appendChild(cell);
          VW.a11yCells.push(cell);
        }
        VW.a11yGrid.appendChild(row);
      }
      document.body.appendChild(root);
      VW.a11yBuilt = true;
    },
    // A tap at the middle of the element's box (design points in data-box).
    a11yTapOf: function(el) {
      return function() {
        var b = (el.dataset.box || '').split(' ').map(Number);
        if (b.length !== 4) return;
        var r = VW.canvas.getBoundingClientRect();
        var s = Math.min(r.width / 800, r.height / 1400);
        var x = (r.width - 800 * s) / 2 + (b[0] + b[2] / 2) * s;
        var y = (r.height - 1400 * s) / 2 + (1400 - b[1] - b[3] / 2) * s;
        _velvane_web_touch(0, 0, x, y);
        _velvane_web_touch(2, 0, x, y);
      };
    },
    a11yButtons: function(box, items) {
      while (box.children.length > items.length) box.removeChild(box.lastChild);
      while (box.children.length < items.length) {
        var b = document.createElement('button');
        b.type = 'button';
        b.addEventListener('click', VW.a11yTapOf(b));
        box.appendChild(b);
      }
      items.forEach(function(it, k) {
        var b = box.children[k];
        if (b.getAttribute('aria-label') !== it.name) b.setAttribute('aria-label', it.name);
        b.dataset.box = it.box;
        b.disabled = !it.enabled;
        if (it.pressed !== undefined) b.setAttribute('aria-pressed', it.pressed ? 'true' : 'false');
      });
    },
    a11yUpdate: function() {
      if (typeof _velvane_web_a11y !== 'function') return;
      var text = UTF8ToString(_velvane_web_a11y());
      var said = [], rest = [];
      text.split('\n').forEach(function(line) {
        if (!line) return;
        if (line.indexOf('say\t') === 0) said.push(line.slice(4));
        else rest.push(line);
      });
      said.forEach(function(t) { VW.a11ySayText(t); });
      var shown = rest.join('\n');
      if (shown === VW.a11yLast) return;
      VW.a11yLast = shown;
      if (!VW.a11yBuilt) VW.a11yBuild();
      var buttons = [], numbers = [], cells = [];
      rest.forEach(function(line) {
        var f = line.split('\t');
        if (f[0] === 'button') buttons.push({box: f.slice(1, 5).join(' '), enabled: f[5] === '1', name: f[6]});
        else if (f[0] === 'number') numbers.push({box: f.slice(2, 6).join(' '), enabled: true, pressed: f[6] === '1', name: f[7]});
        else if (f[0] === 'cell') cells.push({box: f.slice(2, 6).join(' '), selected: f[6] === '1', name: f[7]});
      });
      VW.a11yButtons(VW.a11yControls, buttons);
      VW.a11yButtons(VW.a11yNumbers, numbers);
      VW.a11yGrid.hidden = cells.length !== 81;
      VW.a11yNumbers.hidden = numbers.length === 0;
      if (cells.length !== 81) return;
      var focusIn = VW.a11yGrid.contains(document.activeElement), chosen = null;
      cells.forEach(function(c, k) {
        var el = VW.a11yCells[k];
        if (el.getAttribute('aria-label') !== c.name) el.setAttribute('aria-label', c.name);
        el.dataset.box = c.box;
        el.setAttribute('aria-selected', c.selected ? 'true' : 'false');
        if (c.selected) chosen = el;
      });
      // The board is one stop of the Tab order: the cursor's cell, else the first.
      VW.a11yCells.forEach(function(el) { el.tabIndex = -1; });
      (chosen || VW.a11yCells[0]).tabIndex = 0;
      if (focusIn && chosen && document.activeElement !== chosen) chosen.focus();
    },
    a11ySayText: function(t) {
      if (!VW.a11yBuilt) VW.a11yBuild();
      // A new node each time, so the same words said twice are read twice;
      // the last few stay.
      var p = document.createElement('p');
      p.textContent = t;
      VW.a11ySay.appendChild(p);
      while (VW.a11ySay.children.length > 5) VW.a11ySay.removeChild(VW.a11ySay.firstChild);
    },

    attachInput: function() {
      var c = VW.canvas;
      var at = function(e) {
        var r = c.getBoundingClientRect();
        return [e.clientX - r.left, e.clientY - r.top];
      };
      c.addEventListener('pointerdown', function(e) {
        if (VW.pointer !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
        VW.pointer = e.pointerId;
        try { c.setPointerCapture(e.pointerId); } catch (x) {}
        var p = at(e);
        _velvane_web_touch(0, e.pointerType === 'mouse' ? 0 : 1, p[0], p[1]);
        e.preventDefault();
      });
      c.addEventListener('pointermove', function(e) {
        if (e.pointerId !== VW.pointer) return;
        var p = at(e);
        _velvane_web_touch(1, e.pointerType === 'mouse' ? 0 : 1, p[0], p[1]);
      });
      var end = function(phase) {
        return function(e) {
          if (e.pointerId !== VW.pointer) return;
          VW.pointer = null;
          var p = at(e);
          _velvane_web_touch(phase, e.pointerType === 'mouse' ? 0 : 1, p[0], p[1]);
        };
      };
      // A tap on a text box focuses the hidden field here, inside the
      // touch's own handler: a phone opens its keyboard only then (the game
      // sees the tap at its next frame, too late for that).
      c.addEventListener('pointerup', function(e) {
        if (e.pointerId !== VW.pointer || !VW.textInput) return;
        var p = at(e), box = _malloc(16);
        if (_velvane_web_text_box_at(p[0], p[1], box)) {
          VW.textBox = [HEAPF32[box >> 2], HEAPF32[(box >> 2) + 1], HEAPF32[(box >> 2) + 2], HEAPF32[(box >> 2) + 3]];
          VW.placeTextInput();
          VW.textInput.focus({preventScroll: true});
        }
        _free(box);
      });
      c.addEventListener('pointerup', end(2));
      c.addEventListener('pointercancel', end(3));
      c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      // The mouse wheel pages a list as PageUp and PageDown do: one page a
      // turn, however many steps the wheel sends for it.
      var wheel = {sum: 0, at: 0};
      c.addEventListener('wheel', function(e) {
        e.preventDefault();
        var now = performance.now();
        if (now - wheel.at > 300) wheel.sum = 0;
        wheel.sum += e.deltaY + e.deltaX;
        if (Math.abs(wheel.sum) < 40 || now - wheel.at < 300) return;
        _velvane_web_keypress(wheel.sum > 0 ? 14 : 13, 0, 0, 0, 0, 0);
        wheel.sum = 0;
        wheel.at = now;
      }, {passive: false});

      window.addEventListener('keydown', function(e) {
        // Keys that build an IME composition are the text field's.
        if (e.isComposing || e.key === 'Process') return;
        var k = VW.keyPress(e);
        if (!k) return;
        // A paste into the name box is the page's own, into the text field.
        if (VW.textOn && (e.ctrlKey || e.metaKey) && k[0] === 2 && k[2] === 118) return;
        _velvane_web_keypress(k[0], k[1], k[2], e.ctrlKey || e.metaKey ? 1 : 0, e.shiftKey ? 1 : 0, k[3]);
        // Keys the page would act on itself: scrolling, moving the focus off
        // the canvas, going back, its own full screen, undo in the text field.
        var ctrlUndo = (e.ctrlKey || e.metaKey) && (k[2] === 122 || k[2] === 121); // z, y
        if ((k[0] >= 3 && k[0] !== 10) || ctrlUndo) e.preventDefault();
      });
      window.addEventListener('keyup', function(e) {
        if (e.key === 'Escape' || e.key === 'GoBack' || e.key === 'BrowserBack') _velvane_web_key(0);
        else if (e.key === 'F10' || e.key === 'ContextMenu') { _velvane_web_key(1); e.preventDefault(); }
      });

      var input = document.getElementById('text');
      if (!input) {
        input = document.createElement('input');
        input.type = 'text';
        input.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;font-size:16px';
        document.body.appendChild(input);
      }
      VW.textInput = input;
      var composing = false;
      var send = function() {
        var v = input.value;
        input.value = '';
        if (v) {
          var len = lengthBytesUTF8(v) + 1, p = _malloc(len);
          stringToUTF8(v, p, len);
          _velvane_web_text(p);
          _free(p);
        }
      };
      input.addEventListener('compositionstart', function() { composing = true; });
      input.addEventListener('compositionend', function() { composing = false; send(); });
      input.addEventListener('input', function(e) { if (!composing && !e.isComposing) send(); });

      // Hidden, the game goes to the background (its puzzle pauses) and
      // every sound stops with the audio context; shown, both come back.
      document.addEventListener('visibilitychange', function() {
        if (VW.stopped) return; // the game ended or another tab took it over
        VW.hidden = document.hidden;
        var a = VW.audio;
        if (a && a.ctx && a.ctx.state !== 'closed') {
          if (VW.hidden) a.ctx.suspend();
          else if (a.unlocked) a.ctx.resume();
        }
        _velvane_web_lifecycle(VW.hidden ? 1 : 0);
      });
      window.addEventListener('resize', VW.resize);
      // The keyboard covers the lower part of the page: while the text box
      // is edited, the game is lifted so that the box stays above it.
      if (window.visualViewport) window.visualViewport.addEventListener('resize', VW.liftForKeyboard);
    },

    // The text box edited, in CSS pixels of the page as the game is drawn
    // now, unlifted: [left, top, width, height]. VW.textBox holds it in design
    // points; a keyboard that shrinks the page draws the game smaller.
    textBoxOnPage: function() {
      var b = VW.textBox, c = VW.canvas;
      var cw = Math.max(1, c.clientWidth), ch = Math.max(1, c.clientHeight);
      var s = Math.min(cw / 800, ch / 1400);
      var ox = (cw - 800 * s) / 2, oy = (ch - 1400 * s) / 2;
      return [ox + b[0] * s, oy + (1400 - b[1]) * s, b[2] * s, b[3] * s];
    },
    // The hidden field over the text box (the page scrolls a focused field
    // into view on its own and places the input method's window by it).
    placeTextInput: function() {
      if (!VW.textBox) return;
      var b = VW.textBoxOnPage(), st = VW.textInput.style;
      st.left = b[0] + 'px';
      st.top = b[1] + 'px';
      st.bottom = 'auto';
      st.width = Math.max(1, b[2]) + 'px';
      st.height = Math.max(1, b[3]) + 'px';
    },
    liftForKeyboard: function() {
      var vv = window.visualViewport, lift = 0;
      if (VW.textOn && VW.textBox && vv) {
        VW.placeTextInput();
        var b = VW.textBoxOnPage(), bottom = b[1] + b[3] + 12;
        if (bottom > vv.height + vv.offsetTop) lift = bottom - vv.height - vv.offsetTop;
      }
      VW.lift = lift;
      VW.canvas.style.transform = lift ? 'translateY(' + (-lift) + 'px)' : '';
      VW.textInput.style.transform = VW.canvas.style.transform;
    },

    // A key going down as the engine's KeyPress: [code, digit, letter, keypad]
    // with the codes of engine::KeyCode (1 Digit, 2 Letter, 3 Left, 4 Right,
    // 5 Up, 6 Down, 7 Backspace, 8 Delete, 9 Tab, 10 Enter, 11 Space, 12 F11,
    // 13 PageUp, 14 PageDown);
    // null for keys the game does not use.
    keyPress: function(e) {
      var c = e.code || '', key = e.key;
      var m = /^(Digit|Numpad)([0-9])$/.exec(c);
      if (m && /^[0-9]$/.test(key)) return [1, +m[2], 0, m[1] === 'Numpad' ? 1 : 0];
      m = /^Key([A-Z])$/.exec(c);
      if (m) return [2, 0, m[1].toLowerCase().charCodeAt(0), 0];
      var named = {ArrowLeft: 3, ArrowRight: 4, ArrowUp: 5, ArrowDown: 6, Backspace: 7, Delete: 8, Tab: 9,
                   Enter: 10, ' ': 11, F11: 12, PageUp: 13, PageDown: 14};
      var code = named[key];
      if (!code) return null;
      return [code, 0, 0, c === 'NumpadEnter' ? 1 : 0];
    },

    // ----- sound -----

    unlockAudio: function() {
      var a = VW.audio;
      if (!a || VW.hidden) return;
      a.unlocked = true;
      if (a.ctx && a.ctx.state !== 'running' && a.ctx.state !== 'closed') a.ctx.resume();
    },

    // The audio context, made when the first sound is decoded rather than
    // at start-up (a phone takes a few milliseconds to make one, which the
    // first frame would wait for): resumed at once after the player's first
    // tap, kept suspended while the page is hidden.
    audioContext: function(a) {
      if (!a.ctx) {
        a.ctx = new a.Ctx();
        a.musicGain = a.ctx.createGain();
        a.musicGain.gain.value = a.volume;
        a.musicGain.connect(a.ctx.destination);
        if (VW.hidden) a.ctx.suspend();
        else if (a.unlocked && a.ctx.state !== 'running') a.ctx.resume();
      }
      return a.ctx;
    },

    startSound: function(s, volume, asMusic, loop) {
      var a = VW.audio;
      var src = a.ctx.createBufferSource();
      src.buffer = s.buf;
      src.loop = !!loop;
      if (asMusic) {
        if (a.music) try { a.music.stop(); } catch (x) {}
        src.connect(a.musicGain);
        a.music = src;
        src.onended = function() { if (a.music === src) a.music = null; };
      } else {
        var g = a.ctx.createGain();
        g.gain.value = volume;
        src.connect(g);
        g.connect(a.ctx.destination);
        a.effects++;
        src.onended = function() { a.effects--; };
      }
      src.start();
      a.log.push({file: s.path, music: !!asMusic, state: a.ctx.state, at: performance.now()});
      if (a.log.length > 200) a.log.shift();
    },
  },

  // ----- view -----

  vw_create_view__deps: ['$VW'],
  vw_create_view: function(title) {
    var c = document.getElementById('canvas');
    if (!c) return 0;
    document.title = UTF8ToString(title);
    VW.canvas = c;
    VW.styles = new Map();
    VW.fetches = new Map();
    VW.ctx = c.getContext('2d', {alpha: false});
    VW.ctx.imageSmoothingQuality = 'high';
    VW.measure = VW.newCanvas(8, 8).getContext('2d');
    VW.resize();
    VW.attachInput();
    return 1;
  },
  vw_canvas_width__deps: ['$VW'],
  vw_canvas_width: function() { return VW.pxW; },
  vw_canvas_height__deps: ['$VW'],
  vw_canvas_height: function() { return VW.pxH; },
  vw_css_width__deps: ['$VW'],
  vw_css_width: function() { return VW.cssW; },
  vw_css_height__deps: ['$VW'],
  vw_css_height: function() { return VW.cssH; },
  vw_needs_redraw__deps: ['$VW'],
  vw_needs_redraw: function() { return VW.redraw ? 1 : 0; },
  vw_draw__deps: ['$VW'],
  vw_draw: function(cmds, count) { VW.draw(HEAPF32.subarray(cmds >> 2, (cmds >> 2) + count)); },
  vw_text_input__deps: ['$VW'],
  vw_text_input: function(on) {
    VW.textOn = !!on;
    if (!VW.textInput) return;
    if (on) {
      VW.textInput.value = '';
      if (document.activeElement !== VW.textInput) VW.textInput.focus({preventScroll: true});
    } else {
      VW.textInput.blur();
      VW.textBox = null;
    }
    VW.liftForKeyboard();
  },

  vw_game_ended: function() { if (Module['onGameEnded']) Module['onGameEnded'](); },

  vw_full_screen: function(on) {
    var d = document;
    try {
      if (on && !d.fullscreenElement && d.documentElement.requestFullscreen) d.documentElement.requestFullscreen();
      else if (!on && d.fullscreenElement && d.exitFullscreen) d.exitFullscreen();
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // ----- pictures and text -----

  vw_load_image__deps: ['$VW'],
  vw_load_image: function(path, size) {
    var bytes, p = UTF8ToString(path);
    try { bytes = FS.readFile(p); } catch (e) { return 0; }
    var later = VW.later[p], cut = VW.decoded[p], img, ready = null;
    if (cut) {
      // On the first pack's sheet: drawn from it as soon as it is decoded.
      img = {src: cut.src, cut: cut.at, w: cut.w, h: cut.h, tints: null};
      if (!img.src) ready = cut.ready;
    } else if (!bytes.length && later && later.size) {
      // Still on its way: laid out at its size now, drawn once it is in.
      img = {src: null, w: later.size[0], h: later.size[1], tints: null};
      VW.whenArrived(p, function(b) {
        createImageBitmap(new Blob([b], {type: 'image/png'})).then(function(bmp) {
          if (VW.images[id] === img) img.src = bmp;
          VW.redraw = true;
        }, function(e) { err('picture could not be decoded: ' + p + ' (' + e + ')'); });
      });
    } else {
      // A PNG: the signature, then the IHDR chunk with width and height.
      var sig = [137, 80, 78, 71, 13, 10, 26, 10];
      if (bytes.length < 24) return 0;
      for (var k = 0; k < 8; ++k) if (bytes[k] !== sig[k]) return 0;
      var be32 = function(o) { return ((bytes[o] << 24) | (bytes[o + 1] << 16) | (bytes[o + 2] << 8) | bytes[o + 3]) >>> 0; };
      var w = be32(16), h = be32(20);
      if (!w || !h) return 0;
      img = {src: null, w: w, h: h, tints: null};
      ready = createImageBitmap(new Blob([bytes], {type: 'image/png'}));
    }
    var id = VW.freeIds.length ? VW.freeIds.pop() : VW.images.length;
    VW.images[id] = img;
    if (ready) {
      VW.decoding++;
      ready.then(function(bmp) {
        if (VW.images[id] === img) img.src = bmp;
        VW.redraw = true;
      }, function(e) {
        err('picture could not be decoded: ' + p + ' (' + e + ')');
      }).then(function() { VW.decoding--; });
    }
    HEAP32[size >> 2] = img.w;
    HEAP32[(size >> 2) + 1] = img.h;
    return id;
  },
  vw_release_image__deps: ['$VW'],
  vw_release_image: function(id) {
    if (id > 0 && VW.images[id]) {
      VW.images[id] = null;
      VW.freeIds.push(id);
    }
  },
  vw_font_ready__deps: ['$VW'],
  vw_font_ready: function(path) { var p = UTF8ToString(path); return VW.fonts[p] || VW.pending[p] ? 1 : 0; },
  // Fonts are used at whole pixel sizes, as the desktop opens them.
  vw_text_width__deps: ['$VW'],
  vw_text_width: function(path, size, text) {
    var p = UTF8ToString(path), f = VW.fonts[p];
    if (!f) return VW.pending[p] ? VW.pendingWidth(VW.pending[p], Math.max(1, Math.round(size)), UTF8ToString(text)) : 0;
    var css = Math.max(1, Math.round(size)) + 'px ' + f.stack;
    if (VW.measureFont !== css) { VW.measure.font = css; VW.measureFont = css; }
    return VW.measure.measureText(UTF8ToString(text)).width;
  },
  vw_line_height__deps: ['$VW'],
  vw_line_height: function(path, size, withGap) {
    var p = UTF8ToString(path), f = VW.fonts[p] || VW.pending[p];
    var px = Math.max(1, Math.round(size));
    if (!f) return px;
    return Math.ceil((f.asc - f.desc + (withGap ? f.gap : 0)) * px / f.upem);
  },
  vw_render_text__deps: ['$VW'],
  vw_render_text: function(id, path, size, lines, xs, nxs, lineHeight, width, height) {
    var img = id > 0 ? VW.images[id] : null;
    if (!img) {
      img = {src: null, w: width, h: height, tints: null};
      id = VW.freeIds.length ? VW.freeIds.pop() : VW.images.length;
      VW.images[id] = img;
    }
    if (!img.src || img.src.width !== width || img.src.height !== height) img.src = VW.newCanvas(width, height);
    img.w = width;
    img.h = height;
    var all = UTF8ToString(lines), list = all.split('\n'), at = [];
    for (var i = 0; i < list.length; ++i) at.push(i < nxs ? HEAPF32[(xs >> 2) + i] : 0);
    // Kept, to be drawn again when the whole fonts come in.
    img.text = {path: UTF8ToString(path), px: Math.max(1, Math.round(size)), lines: list, xs: at,
                lineHeight: lineHeight};
    VW.textChanged(img);
    if (VW.wantFullFonts && VW.needsFullFont(all)) VW.wantFullFonts();
    return id;
  },

  // ----- files the page fetches after the start -----

  vw_file_pending__deps: ['$VW'],
  vw_file_pending: function(path) {
    var f = VW.later[UTF8ToString(path)];
    return f && !f.in ? 1 : 0;
  },
  vw_want_file: function(path, shown) { if (Module['wantFile']) Module['wantFile'](UTF8ToString(path), !!shown); },

  // ----- platform -----

  vw_language: function(out, size) {
    var lang = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    stringToUTF8(lang.split('-')[0].toLowerCase(), out, size);
  },
  vw_prefers_dark: function() {
    try {
      return window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },
  vw_open_url: function(url) {
    try {
      window.open(UTF8ToString(url), '_blank', 'noopener');
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // ----- sound -----

  vw_audio_open__deps: ['$VW'],
  vw_audio_open: function() {
    if (VW.audio) return 1;
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    VW.audio = {Ctx: Ctx, ctx: null, musicGain: null, volume: 1, sounds: [null], music: null, musicWanted: 0, effects: 0,
                log: []};
    ['pointerdown', 'pointerup', 'touchend', 'keydown'].forEach(function(t) {
      window.addEventListener(t, VW.unlockAudio, true);
    });
    return 1;
  },
  vw_audio_close__deps: ['$VW'],
  vw_audio_close: function() {
    if (!VW.audio) return;
    if (VW.audio.ctx) VW.audio.ctx.close();
    VW.audio = null;
  },
  vw_sound_load__deps: ['$VW'],
  vw_sound_load: function(path) {
    var a = VW.audio;
    if (!a) return 0;
    var p = UTF8ToString(path), bytes;
    try { bytes = FS.readFile(p); } catch (e) { return 0; }
    var s = {path: p.split('/').pop(), buf: null, failed: false, pending: []};
    var id = a.sounds.length;
    a.sounds.push(s);
    var decode = function(bytes) {
      VW.audioContext(a).decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length)).then(function(buf) {
        s.buf = buf;
        var waiting = s.pending;
        s.pending = [];
        waiting.forEach(function(w) {
          if (w[1] && a.musicWanted !== id) return; // the music was stopped or changed meanwhile
          if (VW.hidden) return; // asked for before the page went to the background
          VW.startSound(s, w[0], w[1], w[2]);
        });
      }, function(e) {
        s.failed = true;
        err('sound could not be decoded: ' + p + ' (' + e + ')');
      });
    };
    // A sound still on its way is decoded when it comes; asked for
    // meanwhile, it starts then.
    if (!bytes.length && VW.later[p]) VW.whenArrived(p, decode);
    else decode(bytes);
    return id;
  },
  vw_sound_free__deps: ['$VW'],
  vw_sound_free: function(id) { if (VW.audio && VW.audio.sounds[id]) VW.audio.sounds[id] = null; },
  // A sound still being decoded starts as soon as it is ready.
  vw_sound_play__deps: ['$VW'],
  vw_sound_play: function(id, volume, asMusic, loop) {
    var a = VW.audio;
    var s = a && a.sounds[id];
    if (!s || s.failed) return 0;
    if (asMusic) a.musicWanted = id;
    if (s.buf) VW.startSound(s, volume, asMusic, loop);
    else s.pending.push([volume, asMusic, loop]);
    return 1;
  },
  vw_music_stop__deps: ['$VW'],
  vw_music_stop: function() {
    var a = VW.audio;
    if (!a) return;
    a.musicWanted = 0;
    if (a.music) try { a.music.stop(); } catch (x) {}
    a.music = null;
  },
  vw_music_playing__deps: ['$VW'],
  vw_music_playing: function() { var a = VW.audio; return a && (a.music || a.musicWanted) ? 1 : 0; },
  vw_music_volume__deps: ['$VW'],
  vw_music_volume: function(v) {
    var a = VW.audio;
    if (!a) return;
    a.volume = v;
    if (a.musicGain) a.musicGain.gain.value = v;
  },
  vw_effects_playing__deps: ['$VW'],
  vw_effects_playing: function() { return VW.audio ? VW.audio.effects : 0; },

  // ----- settings -----

  vw_store_count__deps: ['$VW'],
  vw_store_count: function(prefix) {
    var p = UTF8ToString(prefix);
    VW.storeKeys = [];
    try {
      for (var i = 0; i < localStorage.length; ++i) {
        var k = localStorage.key(i);
        if (k !== null && k.indexOf(p) === 0) VW.storeKeys.push(k.substring(p.length));
      }
    } catch (e) {
      err('localStorage is not available: ' + e);
    }
    return VW.storeKeys.length;
  },
  vw_store_key__deps: ['$VW', 'malloc'],
  vw_store_key: function(prefix, i) {
    var k = VW.storeKeys[i];
    if (k === undefined) return 0;
    var len = lengthBytesUTF8(k) + 1, p = _malloc(len);
    stringToUTF8(k, p, len);
    return p;
  },
  vw_store_get__deps: ['malloc'],
  vw_store_get: function(key) {
    var v = null;
    try { v = localStorage.getItem(UTF8ToString(key)); } catch (e) {}
    if (v === null) return 0;
    var len = lengthBytesUTF8(v) + 1, p = _malloc(len);
    stringToUTF8(v, p, len);
    return p;
  },
  vw_store_set: function(key, value) {
    try {
      localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },
  vw_store_remove: function(key) {
    try { localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
  },
  // The page's Web Lock on the store (web/velvane.js takes it before main):
  // 1 held, 0 held by another tab, -1 none (the reason written to `why`).
  vw_store_lock: function(prefix, why, size) {
    var l = Module['storeLock'], p = UTF8ToString(prefix), text;
    if (l && l.name === p && l.state === 'held') return 1;
    if (l && l.name === p && l.state === 'in use') return 0;
    if (!l) text = 'the page takes no Web Lock';
    else if (l.name !== p) text = 'the page locks "' + l.name + '", not this store';
    else text = l.why || 'the page has no Web Lock';
    stringToUTF8(text, why, size);
    return -1;
  },

  // ----- web requests -----

  vw_fetch__deps: ['$VW', 'malloc', 'free'],
  vw_fetch: function(id, method, url, body, bodyLength, contentType, timeoutMs) {
    var m = UTF8ToString(method), type = UTF8ToString(contentType);
    var init = {method: m, cache: 'no-store', headers: {}};
    if (m === 'POST') {
      init.body = HEAPU8.slice(body, body + bodyLength);
      if (type) init.headers['Content-Type'] = type;
    }
    var ctl = typeof AbortController !== 'undefined' ? new AbortController() : null;
    if (ctl) init.signal = ctl.signal;
    var timer = setTimeout(function() { if (ctl) ctl.abort(); }, timeoutMs);
    if (!VW.fetches) VW.fetches = new Map();
    VW.fetches.set(id, ctl);
    var done = function(status, bytes, error) {
      clearTimeout(timer);
      if (!VW.fetches.has(id)) return; // cancelled
      VW.fetches.delete(id);
      var n = bytes ? bytes.length : 0;
      var bp = _malloc(n + 1);
      if (n) HEAPU8.set(bytes, bp);
      var elen = lengthBytesUTF8(error) + 1, ep = _malloc(elen);
      stringToUTF8(error, ep, elen);
      _velvane_web_fetch_done(id, status, bp, n, ep);
      _free(bp);
      _free(ep);
    };
    fetch(UTF8ToString(url), init).then(function(r) {
      return r.arrayBuffer().then(function(buf) { done(r.status, new Uint8Array(buf), r.status ? '' : 'no status'); });
    }).catch(function(e) {
      done(0, null, (e && e.name === 'AbortError') ? 'timed out' : String((e && e.message) || e));
    });
  },
  vw_fetch_cancel_all__deps: ['$VW'],
  vw_fetch_cancel_all: function() {
    if (!VW.fetches) return;
    VW.fetches.forEach(function(ctl) { if (ctl) ctl.abort(); });
    VW.fetches.clear();
  },
});
