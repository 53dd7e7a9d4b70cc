#!/usr/bin/env python3
"""What the window roads test needs from outside the window.

  xvfb_board.py value STORE KEY...
      the settings store's value for each KEY, one a line (empty when there
      is none), read without a lock the running game would notice
  xvfb_board.py taps ORDER PUZZLE SOLUTION HELD WIN S OX OY
      the xdotool commands that fill PUZZLE's blanks with SOLUTION by mouse
      taps in window WIN, whose 800 x 1400 design area has scale S and its
      corner at OX, OY. ORDER "cell" taps a cell, then its number button;
      "number" taps a number button, then every cell that takes it. HELD is
      81 characters, the digit each cell already holds (anything else for
      none): a cell that already holds its answer is not tapped again, as a
      second tap of the same digit would clear it.
"""
import sqlite3
import sys

BOARD_X, BOARD_Y, CELL = 10, 490, 780 / 9
NUMBER_X = (258.33, 399.33, 541.33)
NUMBER_Y = (412.5, 297.5, 182.5)


def values(store, keys):
    con = sqlite3.connect("file:" + store + "?mode=ro", uri=True)
    rows = [con.execute("SELECT value FROM settings WHERE key = ?", (k,)).fetchone() for k in keys]
    return ["" if row is None else str(row[0]) for row in rows]


def taps(order, puzzle, solution, held, win, s, ox, oy):
    def at(x, y):
        return ["%d" % (ox + x * s), "%d" % (oy + (1400 - y) * s)]

    def cell(i):  # cell 0 is the bottom left one
        return at(BOARD_X + CELL * (i % 9) + CELL / 2, BOARD_Y + CELL * (i // 9) + CELL / 2)

    def number(d):
        return at(NUMBER_X[(d - 1) % 3], NUMBER_Y[(d - 1) // 3])

    out = []

    def tap(point):
        # A press and a release with no pause: xdotool's "click" waits a
        # tenth of a second after each.
        out.extend(["mousemove", "--window", win] + point + ["mousedown", "1", "mouseup", "1", "sleep", "0.005"])

    todo = [i for i in range(81) if puzzle[i] not in "123456789" and held[i] != solution[i]]
    if order == "cell":
        for i in todo:
            tap(cell(i))
            tap(number(int(solution[i])))
    else:
        for d in "123456789":
            cells = [i for i in todo if solution[i] == d]
            if cells:
                tap(number(int(d)))
                for i in cells:
                    tap(cell(i))
    return out


def main(argv):
    if len(argv) >= 4 and argv[1] == "value":
        print("\n".join(values(argv[2], argv[3:])))
        return 0
    if len(argv) == 10 and argv[1] == "taps" and argv[2] in ("cell", "number"):
        puzzle, solution, held = argv[3], argv[4], argv[5]
        if len(puzzle) != 81 or len(solution) != 81 or len(held) != 81:
            print("xvfb_board.py: PUZZLE, SOLUTION and HELD take 81 characters each", file=sys.stderr)
            return 2
        print(" ".join(taps(argv[2], puzzle, solution, held, argv[6], *map(float, argv[7:10]))))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
