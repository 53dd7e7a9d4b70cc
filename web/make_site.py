#!/usr/bin/python3
"""Puts the browser build's site together in build-web/site/.

  make_site.py --site DIR --page web --program DIR --content content --sources ROOT

What the top screen needs before its first frame goes into one pack file
(velvane-first.<hash>.pack): the pictures named in web/first-files.txt, as
one sheet (a PNG of them all side by side, which the page decodes once and
cuts apart), and the two Latin fonts cut down to the characters the game's texts use (read
from the product sources' string literals, plus the kana and full-width
forms a typed name most often needs). The Japanese font cut down alike is a
file of its own (velvane-texts-gothic-web.<hash>.woff2): before the first frame for a
player in Japanese, after it otherwise; a player in Japanese who opens on
the top screen gets before it only the characters of its texts (named in
web/first-texts.txt) in a file of their own (velvane-texts-gothic-web-first.<hash>.woff2),
and the rest after. Everything else (the other pictures,
the puzzle bank's packs, sounds, music and the whole fonts) stays a file of
its own under content/, fetched by the page after the first frame (a pack
that a reload in mid-puzzle reopens, before it), the whole fonts only when a
text needs a character outside the cut-down ones.

Every file the page fetches is named after its contents (name.<hash>.ext),
so a new build changes only the names of the files that changed; the page's
script (velvane.js) gets the list, the service worker the list and a version.
Each text-like file gets pre-compressed .br and .gz siblings, which a server
sends to a browser that accepts them.
"""
import argparse
import gzip
import hashlib
import io
import json
import os
import re
import shutil
import struct
import subprocess
import sys

import brotli

PRODUCT = ['app', 'screens', 'play', 'hints', 'ui', 'online', 'puzzles', 'start', 'engine']
FULL_FONTS = ['LiberationSans-Regular.ttf', 'LiberationSans-Bold.ttf', 'ipaexg.ttf']
JAPANESE = 'ipaexg.ttf'
# The cut-down Japanese font's own name (file and font), as the IPA font
# licence asks of a changed copy.
JAPANESE_CUT = 'velvane-texts-gothic-web.woff2'
JAPANESE_CUT_FAMILY = 'Velvane Texts Gothic Web'
# The same cut down further to the top screen's texts.
JAPANESE_FIRST = 'velvane-texts-gothic-web-first.woff2'
# Worth compressing: text and binaries that are not compressed already.
COMPRESS = ('.html', '.js', '.wasm', '.pack', '.ttf', '.json', '.webmanifest', '.md', '.txt', '.svg', '.css')


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(rel, data):
    stem, ext = os.path.splitext(rel)
    return '%s.%s%s' % (stem, digest(data), ext)


def text_characters(root):
    """Every character of the product sources beyond ASCII, with printable
    ASCII, Latin-1 and the punctuation, kana and full-width blocks."""
    chars = set(chr(c) for c in range(0x20, 0x7f))
    chars |= set(chr(c) for c in range(0xa0, 0x180))
    chars |= set(chr(c) for c in range(0x2010, 0x2030))
    chars |= set(chr(c) for c in range(0x3000, 0x3100))  # CJK punctuation, hiragana, katakana
    chars |= set(chr(c) for c in range(0xff01, 0xffa0))  # full-width forms, half-width katakana
    for folder in PRODUCT:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            for n in names:
                if n.endswith(('.cpp', '.h')):
                    with open(os.path.join(dirpath, n), encoding='utf-8') as f:
                        chars |= set(c for c in f.read() if ord(c) >= 0x80 and c.isprintable())
    return ''.join(sorted(chars))


def first_texts_characters(root, names_file):
    """The characters of the Japanese texts named in `names_file` (their
    names in app/Texts.cpp; "Challenge*" names every text starting so),
    with printable ASCII."""
    with open(names_file, encoding='utf-8') as f:
        names = [w for l in f if not l.startswith('#') for w in l.split()]
    with open(os.path.join(root, 'app', 'Texts.cpp'), encoding='utf-8') as f:
        rows = re.findall(r'\{Text::(\w+),\s*((?:"(?:[^"\\]|\\.)*"\s*)+),', f.read())
    names_row = lambda w, n: n == w or (w.endswith('*') and n.startswith(w[:-1]))
    wanted = lambda n: any(names_row(w, n) for w in names)
    missing = [w for w in names if not any(names_row(w, n) for n, _ in rows)]
    if missing:
        sys.exit('web/first-texts.txt names no text of app/Texts.cpp: ' + ' '.join(missing))
    chars = set(chr(c) for c in range(0x20, 0x7f))
    for name, literals in rows:
        if wanted(name):
            chars |= set(''.join(re.findall(r'"((?:[^"\\]|\\.)*)"', literals)))
    return ''.join(sorted(chars))


def subset(font, chars, out):
    """The font cut down to `chars` as WOFF2 (its outlines packed tighter
    than brotli packs a TrueType file); the TrueType cut is left at `out`.
    The layout features kept are those a browser applies to horizontal
    text by default (fontTools' own list): the Japanese font's alternate
    forms (jp78, hwid, ruby, ...) would bring in three glyphs for each one
    asked for."""
    with open(out + '.chars', 'w', encoding='utf-8') as f:
        f.write(chars)
    subprocess.run([sys.executable, '-m', 'fontTools.subset', font, '--text-file=' + out + '.chars',
                    '--output-file=' + out, '--no-hinting', '--name-IDs=*',
                    '--notdef-outline'], check=True, stderr=subprocess.DEVNULL)
    os.remove(out + '.chars')
    from fontTools.ttLib import TTFont
    f = TTFont(out)
    if os.path.basename(font) == JAPANESE:
        # The IPA font licence keeps the original's names for the original:
        # a changed copy carries names of its own (copyright, version and
        # licence records stay).
        table = f['name']
        table.names = [n for n in table.names if n.nameID in (0, 5, 13, 14)]
        for name_id, text in ((1, JAPANESE_CUT_FAMILY), (2, 'Regular'), (3, 'VelvaneTextsGothicWeb cut down'),
                              (4, JAPANESE_CUT_FAMILY), (6, 'VelvaneTextsGothicWeb')):
            table.setName(text, name_id, 3, 1, 0x409)
        f.save(out)
    f.flavor = 'woff2'
    f.save(out + '.woff2')
    with open(out + '.woff2', 'rb') as f:
        return f.read()


def font_metrics(path):
    """What the page lays text out with before the font itself is in: units
    per em, ascender, descender, line gap (hhea) and each character's
    advance, as "code point:advance" pairs joined by commas."""
    from fontTools.ttLib import TTFont
    f = TTFont(path)
    hmtx = f['hmtx'].metrics
    advances = ','.join('%x:%d' % (cp, hmtx[g][0]) for cp, g in sorted(f.getBestCmap().items()))
    return {'upem': f['head'].unitsPerEm, 'asc': f['hhea'].ascent, 'desc': f['hhea'].descent,
            'gap': f['hhea'].lineGap, 'advances': advances}


def picture_sheet(content, rels):
    """The pictures at `rels` on one sheet, as PNG bytes, and where each is
    on it: [rel, x, y, width, height]. Rows of pictures, tallest first, two
    clear pixels apart; the same pictures give the same sheet."""
    from PIL import Image
    pictures = sorted(((rel, Image.open(os.path.join(content, rel)).convert('RGBA')) for rel in rels),
                      key=lambda p: (-p[1].size[1], p[0]))
    width = max(1024, max(p.size[0] for _, p in pictures))
    parts, x, y, row = [], 0, 0, 0
    for rel, p in pictures:
        w, h = p.size
        if x + w > width:
            x, y, row = 0, y + row + 2, 0
        parts.append([rel, x, y, w, h])
        x, row = x + w + 2, max(row, h)
    sheet = Image.new('RGBA', (width, y + row), (0, 0, 0, 0))
    for (rel, p), (_, px, py, _, _) in zip(pictures, parts):
        sheet.paste(p, (px, py))
    out = io.BytesIO()
    sheet.save(out, 'PNG', optimize=True)
    return out.getvalue(), parts


def png_size(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n' or len(data) < 24:
        return None
    return list(struct.unpack('>II', data[16:24]))


def compress_beside(path):
    with open(path, 'rb') as f:
        data = f.read()
    for ext, packed in (('.br', brotli.compress(data, quality=11)), ('.gz', gzip.compress(data, 9, mtime=0))):
        if len(packed) < len(data) * 0.95:
            with open(path + ext, 'wb') as f:
                f.write(packed)


def main():
    ap = argparse.ArgumentParser()
    for a in ('site', 'page', 'program', 'content', 'sources', 'work'):
        ap.add_argument('--' + a, required=True)
    opt = ap.parse_args()
    site = opt.site
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(os.path.join(site, 'icons'))
    os.makedirs(os.path.join(site, 'licenses'))
    os.makedirs(opt.work, exist_ok=True)

    def put(rel, data):
        p = os.path.join(site, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, 'wb') as f:
            f.write(data)

    def read(path):
        with open(path, 'rb') as f:
            return f.read()

    # The program, named after its contents.
    program = {}
    for n in ('velvane-sudoku.js', 'velvane-sudoku.wasm'):
        data = read(os.path.join(opt.program, n))
        program[n] = hashed_name(n, data)
        put(program[n], data)

    # What the first frame needs, in one pack.
    with open(os.path.join(opt.page, 'first-files.txt'), encoding='utf-8') as f:
        first = [l.strip() for l in f if l.strip() and not l.startswith('#')]
    chars = text_characters(opt.sources)
    pack = bytearray()
    index = []

    def add_first(rel, data):
        index.append([rel, len(pack), len(data)])
        pack.extend(data)

    # The Latin fonts go into the pack; the cut-down Japanese one is a file
    # of its own, fetched before the first frame only for a player in
    # Japanese (an English screen draws no Japanese character).
    # The cut-down fonts are WOFF2 under their own names, the page told
    # their metrics (it reads them from TrueType files itself).
    cut_metrics = {}
    for font in FULL_FONTS:
        data = subset(os.path.join(opt.content, 'fonts', font), chars, os.path.join(opt.work, font))
        metrics = font_metrics(os.path.join(opt.work, font))
        cut_metrics['fonts/' + font] = {k: metrics[k] for k in ('upem', 'asc', 'desc', 'gap')}
        if font == JAPANESE:
            ja_url = hashed_name(JAPANESE_CUT, data)
            put(ja_url, data)
            ja_font = {'path': 'fonts/' + font, 'url': ja_url, 'bytes': len(data), 'metrics': metrics}
            first_chars = first_texts_characters(opt.sources, os.path.join(opt.page, 'first-texts.txt'))
            first_data = subset(os.path.join(opt.content, 'fonts', font), first_chars,
                                os.path.join(opt.work, 'first-' + font))
            ja_first_url = hashed_name(JAPANESE_FIRST, first_data)
            put(ja_first_url, first_data)
            ja_first = {'url': ja_first_url, 'bytes': len(first_data), 'chars': first_chars}
        else:
            add_first('fonts/' + font, data)
    for rel in first:
        if not rel.endswith('.png'):
            add_first(rel, read(os.path.join(opt.content, rel)))
    sheet_bytes, sheet_parts = picture_sheet(opt.content, [rel for rel in first if rel.endswith('.png')])
    sheet = {'at': len(pack), 'bytes': len(sheet_bytes), 'parts': sheet_parts}
    pack.extend(sheet_bytes)
    pack_name = hashed_name('velvane-first.pack', bytes(pack))
    put(pack_name, bytes(pack))

    # The rest, a file each: pictures with their sizes (the game lays a
    # picture out before its pixels are in), the puzzle bank's packs (the
    # program holds none of their puzzles), then sounds, the music last.
    later = []
    taken = set(first)
    # The dark look's pictures (images/dark, screen/dark) come later too.
    for folder in ('images', 'images/dark', 'screen', 'screen/dark', 'bank', 'sounds'):
        if not os.path.isdir(os.path.join(opt.content, folder)):
            continue
        for n in sorted(os.listdir(os.path.join(opt.content, folder))):
            rel = folder + '/' + n
            if rel in taken or not n.endswith(('.png', '.mp3', '.txt')):
                continue
            data = read(os.path.join(opt.content, rel))
            url = 'content/' + hashed_name(rel, data)
            put(url, data)
            entry = {'path': rel, 'url': url, 'bytes': len(data)}
            if n.endswith('.png'):
                entry['size'] = png_size(data)
            later.append(entry)
    order = {'.png': 0, '.txt': 1, '.mp3': 2}
    later.sort(key=lambda e: (order[os.path.splitext(e['path'])[1]], e['bytes'] if e['path'].endswith('.mp3') else 0))
    full = {}
    for font in FULL_FONTS:
        data = read(os.path.join(opt.content, 'fonts', font))
        url = 'content/' + hashed_name('fonts/' + font, data)
        put(url, data)
        full['fonts/' + font] = {'url': url, 'bytes': len(data)}

    assets = {
        'js': program['velvane-sudoku.js'], 'wasm': program['velvane-sudoku.wasm'],
        'wasmBytes': os.path.getsize(os.path.join(site, program['velvane-sudoku.wasm'])),
        'jsBytes': os.path.getsize(os.path.join(site, program['velvane-sudoku.js'])),
        'pack': pack_name, 'packBytes': len(pack), 'first': index, 'sheet': sheet, 'later': later, 'fullFonts': full,
        'jaFont': ja_font, 'jaFirst': ja_first, 'cutMetrics': cut_metrics,
        'chars': chars,
    }

    # The page, its script with the list, the manifest, icons and licences.
    shutil.copyfile(os.path.join(opt.page, 'manifest.webmanifest'), os.path.join(site, 'manifest.webmanifest'))
    # The page asks for the first frame's files at once, before its script.
    with open(os.path.join(opt.page, 'index.html'), encoding='utf-8') as f:
        page = f.read()
    preload = ''.join('<link rel="preload" href="%s" as="fetch" crossorigin>\n' % n
                      for n in (program['velvane-sudoku.wasm'], pack_name, program['velvane-sudoku.js']))
    put('index.html', page.replace('<!--@PRELOAD@-->\n', preload).encode('utf-8'))
    with open(os.path.join(opt.page, 'velvane.js'), encoding='utf-8') as f:
        script = f.read()
    script = script.replace('/*@ASSETS@*/null', json.dumps(assets, ensure_ascii=False, separators=(',', ':')))
    put('velvane.js', script.encode('utf-8'))
    icons = sorted(n for n in os.listdir(os.path.join(opt.page, 'icons')) if n.endswith('.png'))
    for n in icons:
        shutil.copyfile(os.path.join(opt.page, 'icons', n), os.path.join(site, 'icons', n))
    licences = [(os.path.join(opt.content, 'LICENSES.md'), 'LICENSES.md')]
    for n in ('LICENSE-IPAexGothic.txt', 'LICENSE-LiberationSans.txt'):
        licences.append((os.path.join(opt.content, 'fonts', n), n))
    licences.append((os.path.join(opt.content, 'images', 'LICENSE-MaterialIcons-Apache-2.0.txt'),
                     'LICENSE-MaterialIcons-Apache-2.0.txt'))
    for src, n in licences:
        shutil.copyfile(src, os.path.join(site, 'licenses', n))

    # The service worker: the page's own files (kept per version) and the
    # files named after their contents (kept across versions while listed).
    shell = ['./', 'index.html', 'velvane.js', 'manifest.webmanifest'] + ['icons/' + n for n in icons] + \
            ['licenses/' + n for _, n in licences]
    files = [program['velvane-sudoku.js'], program['velvane-sudoku.wasm'], pack_name, ja_url, ja_first_url] + \
            [e['url'] for e in later]
    ondemand = [v['url'] for v in full.values()]
    h = hashlib.sha256()
    for rel in shell[1:]:
        h.update(read(os.path.join(site, rel)))
    version = h.hexdigest()[:16]
    with open(os.path.join(opt.page, 'sw.js'), encoding='utf-8') as f:
        sw = f.read()
    sw = sw.replace('@VERSION@', version).replace('@SHELL@', json.dumps(shell)) \
           .replace('@FILES@', json.dumps(files)).replace('@ONDEMAND@', json.dumps(ondemand))
    put('sw.js', sw.encode('utf-8'))

    for dirpath, _, names in os.walk(site):
        for n in names:
            if n.endswith(COMPRESS):
                compress_beside(os.path.join(dirpath, n))


if __name__ == '__main__':
    main()
