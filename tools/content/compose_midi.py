#!/usr/bin/python3
"""Writes the MIDI scores of the game's sounds (standard library only).

  piano1_1do.mid .. piano1_8do.mid  one piano note each, C4 D4 E4 F4 G4 A4 B4 C5
  piano1_c_chord.mid                C major chord (C4 E4 G4 C5)
  button71.mid                      a soft wood-block tap
  brain-exercise.mid                the background music, its 16 bars written
                                    four times in a row; the render tool cuts the
                                    second pass out so the loop's seam carries the
                                    release and reverb tails of the pass before it

usage: compose_midi.py OUTDIR
"""
import os
import struct
import sys

TICKS = 480            # ticks per quarter note
MUSIC_BPM = 80         # one beat = 0.75 s = 33075 samples at 44.1 kHz
MUSIC_BARS = 16        # 16 bars of 4/4 = 48 s per pass
MUSIC_PASSES = 4


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self):
        self.events = []   # (tick, order, bytes)

    def add(self, tick, data, order=1):
        self.events.append((tick, order, bytes(data)))

    def program(self, ch, prog, tick=0):
        self.add(tick, [0xC0 | ch, prog], order=0)

    def control(self, ch, cc, value, tick=0):
        self.add(tick, [0xB0 | ch, cc, value], order=0)

    def note(self, ch, key, vel, start, length):
        self.add(start, [0x90 | ch, key, vel], order=2)
        # Note-offs sort before note-ons at the same tick, so repeated keys restart.
        self.add(start + length, [0x80 | ch, key, 0], order=1)

    def tempo(self, bpm):
        us = int(round(60_000_000 / bpm))
        self.add(0, [0xFF, 0x51, 0x03, (us >> 16) & 0xFF, (us >> 8) & 0xFF, us & 0xFF], order=0)

    def encode(self):
        body = bytearray()
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += varlen(tick - last) + data
            last = tick
        body += varlen(0) + bytes([0xFF, 0x2F, 0x00])
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def write(path, tracks):
    head = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS)
    with open(path, "wb") as f:
        f.write(head + b"".join(t.encode() for t in tracks))


def note_name(name):
    """'C4' -> 60, 'A#3' -> 58."""
    steps = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    key = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        key += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        key -= 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + key


def single(path, keys, bpm=120, beats=2.5, vel=84, prog=0):
    t = Track()
    t.tempo(bpm)
    t.program(0, prog)
    t.control(0, 7, 127)     # channel volume: full, levels are set after rendering
    t.control(0, 91, 30)     # a little reverb
    t.control(0, 93, 0)      # no chorus
    for k in keys:
        t.note(0, k, vel, 0, int(beats * TICKS))
    write(path, [t])


def click(path):
    t = Track()
    t.tempo(120)
    t.control(9, 7, 127)
    t.control(9, 91, 0)
    # GM percussion channel, High Wood Block, gentle velocity.
    t.note(9, 76, 70, 0, TICKS // 4)
    write(path, [t])


# ---- the background music ------------------------------------------------------
# A slow, quiet piece in C major: warm pad chords, a soft bass, a harp arpeggio
# and a piano melody that never leaves the scale. The last bar's G chord leads
# back into the first bar's C, so the loop sounds like one continuing piece.

CHORDS = ["C", "Am", "F", "G", "C", "Em", "F", "G",
          "Am", "F", "C", "G", "F", "G", "C", "G"]

CHORD_TONES = {   # root (bass octave 2), pad voicing, harp arpeggio
    "C":  ("C2", ["E3", "G3", "C4"], ["C3", "G3", "C4", "E4", "G4", "E4", "C4", "G3"]),
    "Am": ("A1", ["E3", "A3", "C4"], ["A2", "E3", "A3", "C4", "E4", "C4", "A3", "E3"]),
    "F":  ("F1", ["F3", "A3", "C4"], ["F2", "C3", "F3", "A3", "C4", "A3", "F3", "C3"]),
    "G":  ("G1", ["D3", "G3", "B3"], ["G2", "D3", "G3", "B3", "D4", "B3", "G3", "D3"]),
    "Em": ("E2", ["E3", "G3", "B3"], ["E2", "B2", "E3", "G3", "B3", "G3", "E3", "B2"]),
}

MELODY = [   # (note or None for a rest, beats), four beats a bar
    [("E5", 2), ("G5", 1), ("E5", 1)],
    [("C5", 3), ("A4", 1)],
    [("C5", 2), ("D5", 1), ("C5", 1)],
    [("B4", 2), ("D5", 2)],
    [("E5", 2), ("G5", 1), ("A5", 1)],
    [("G5", 3), ("E5", 1)],
    [("F5", 2), ("E5", 1), ("C5", 1)],
    [("D5", 4)],
    [("E5", 2), ("C5", 1), ("E5", 1)],
    [("F5", 2), ("A5", 2)],
    [("G5", 2), ("E5", 1), ("C5", 1)],
    [("D5", 3), ("B4", 1)],
    [("C5", 2), ("A4", 1), ("C5", 1)],
    [("D5", 2), ("G5", 2)],
    [("E5", 2), ("D5", 1), ("C5", 1)],
    [("D5", 3), (None, 1)],
]

PIANO, HARP, PAD, BASS = 0, 1, 2, 3


def music(path):
    assert len(CHORDS) == MUSIC_BARS and len(MELODY) == MUSIC_BARS
    for bar in MELODY:
        assert sum(b for _, b in bar) == 4
    t = Track()
    t.tempo(MUSIC_BPM)
    for ch, prog, vol, pan in ((PIANO, 0, 112, 60), (HARP, 46, 100, 76),
                               (PAD, 89, 70, 64), (BASS, 32, 62, 64)):
        t.program(ch, prog)
        t.control(ch, 7, vol)
        t.control(ch, 10, pan)
        t.control(ch, 91, 0)    # reverb is added after rendering, the same over the seam
        t.control(ch, 93, 0)
    bar_ticks = 4 * TICKS
    eighth = TICKS // 2
    for p in range(MUSIC_PASSES):
        for b in range(MUSIC_BARS):
            start = (p * MUSIC_BARS + b) * bar_ticks
            root, pad, arp = CHORD_TONES[CHORDS[b]]
            t.note(BASS, note_name(root), 64, start, bar_ticks - 30)
            for k in pad:
                t.note(PAD, note_name(k), 50, start, bar_ticks - 10)
            for i, k in enumerate(arp):
                # Gentle accents on the beats, quieter off-beats; the same in every pass.
                vel = 50 if i % 2 == 0 else 40
                t.note(HARP, note_name(k), vel, start + i * eighth, eighth * 3)
            pos = start
            for i, (k, beats) in enumerate(MELODY[b]):
                length = int(beats * TICKS)
                if k is not None:
                    vel = 66 if i == 0 else 56
                    t.note(PIANO, note_name(k), vel, pos, length - 20)
                pos += length
    write(path, [t])


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    run = [("piano1_1do", "C4"), ("piano1_2re", "D4"), ("piano1_3mi", "E4"), ("piano1_4fa", "F4"),
           ("piano1_5so", "G4"), ("piano1_6la", "A4"), ("piano1_7si", "B4"), ("piano1_8do", "C5")]
    for name, key in run:
        single(os.path.join(out, name + ".mid"), [note_name(key)])
    single(os.path.join(out, "piano1_c_chord.mid"), [note_name(k) for k in ("C4", "E4", "G4", "C5")],
           beats=3.0, vel=78)
    click(os.path.join(out, "button71.mid"))
    music(os.path.join(out, "brain-exercise.mid"))


if __name__ == "__main__":
    main()
