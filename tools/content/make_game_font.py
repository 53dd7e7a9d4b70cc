#!/usr/bin/python3
"""The Japanese font cut down to the characters of the game's own texts, for
the desktop window: content/fonts/velvane-texts-gothic.ttf.

  make_game_font.py [--check] ROOT

The characters are the ones the browser build's cut-down fonts carry
(web/make_site.py: the product sources' characters beyond ASCII, with
printable ASCII, Latin-1, punctuation, kana and the full-width forms).
Unlike the browser's copy it keeps the hinting programs, so a glyph drawn
from it has the same pixels as from the whole font. Of the layout features
it keeps the ones the shaper applies to a horizontal line unasked (the
window asks for none): every other one (vertical forms, full- and
half-width, ruby, traditional forms...) only adds glyphs the window never
draws, and the shaper's tables for each size grow with them. The window draws a text from the cut-down font when it has every
character of the text, from the whole font otherwise (a typed name may
hold any character).

The font's licence lets a changed copy be handed on under the same licence
(fonts/LICENSE-IPAexGothic.txt) but not under the original's program, font
or file name: the copy is named Velvane Texts Gothic, and this script, run
on the unchanged font, is how to get from one to the other.

--check makes nothing: it fails, naming the characters, when the sources
use a character the cut-down font in content/ lacks.
"""
import os
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTFont

ROOT_ARGS = [a for a in sys.argv[1:] if not a.startswith('--')]
ROOT = ROOT_ARGS[0] if ROOT_ARGS else os.path.join(os.path.dirname(__file__), '..', '..')
sys.path.insert(0, os.path.join(ROOT, 'web'))
import make_site  # noqa: E402  (the character list is the browser build's)

FULL = os.path.join(ROOT, 'content', 'fonts', 'ipaexg.ttf')
GAME = os.path.join(ROOT, 'content', 'fonts', 'velvane-texts-gothic.ttf')
FAMILY = 'Velvane Texts Gothic'
# What the shaper applies to a horizontal line of any script by default.
FEATURES = ['rvrn', 'ccmp', 'locl', 'mark', 'mkmk', 'rlig', 'calt', 'clig', 'curs', 'dist', 'kern', 'liga', 'rclt',
            'frac', 'numr', 'dnom', 'abvm', 'blwm']
POSTSCRIPT = 'VelvaneTextsGothic'


def rename(path):
    """The copy's own names; the copyright, version and licence stay."""
    font = TTFont(path)
    table = font['name']
    table.names = [n for n in table.names if n.nameID in (0, 5, 13, 14)]
    for name_id, text in ((1, FAMILY), (2, 'Regular'), (3, POSTSCRIPT + ' cut down'), (4, FAMILY), (6, POSTSCRIPT)):
        table.setName(text, name_id, 3, 1, 0x409)
    font.save(path)


def main():
    chars = make_site.text_characters(ROOT)
    if '--check' in sys.argv:
        cmap = TTFont(GAME).getBestCmap()
        whole = TTFont(FULL).getBestCmap()
        missing = [c for c in chars if ord(c) in whole and ord(c) not in cmap]
        if missing:
            print('velvane-texts-gothic.ttf lacks %d characters the texts use: %s' % (len(missing), ''.join(missing)))
            print('make it again: python3 tools/content/make_game_font.py')
            return 1
        return 0
    with tempfile.TemporaryDirectory() as tmp:
        listed = os.path.join(tmp, 'chars.txt')
        with open(listed, 'w', encoding='utf-8') as f:
            f.write(chars)
        subprocess.run([sys.executable, '-m', 'fontTools.subset', FULL, '--text-file=' + listed,
                        '--output-file=' + GAME, '--layout-features=' + ','.join(FEATURES), '--name-IDs=*', '--notdef-outline',
                        '--notdef-glyph'], check=True, stderr=subprocess.DEVNULL)
    rename(GAME)
    print('%s: %d characters, %d bytes' % (GAME, len(chars), os.path.getsize(GAME)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
