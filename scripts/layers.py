#!/usr/bin/env python3
"""The README's drawing of the layers, made from the code.

  python3 scripts/layers.py [ROOT]            print the drawing
  python3 scripts/layers.py --check [ROOT]    exit 1, saying what differs, when the
                                              README's layout section does not match
  python3 scripts/layers.py --write [ROOT]    write the drawing into README.md

The graph is read from the code: folder A uses folder B when a file of A has an
`#include "B/..."` line. A line of the drawing names a folder and the folders it
uses directly, that is, leaving out those it reaches through another folder it
uses; that is also what its CMake library must link (the ctest layer_order holds
CMakeLists.txt to the includes), and this script says so when they differ. The
order is the one tests/layers/check_layers.sh enforces; the drawing lists the
top layer first, and the README's "In one order:" line and its table of folders
are compared with it too.
"""
import os
import re
import sys

BEGIN = "<!-- layers: made by scripts/layers.py from the includes; edit the code, not this -->"
END = "<!-- /layers -->"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/', re.M)
SOURCES = (".h", ".hpp", ".cpp", ".cc")


def layer_order(root):
    text = open(os.path.join(root, "tests/layers/check_layers.sh")).read()
    m = re.search(r"^order=\(([^)]*)\)", text, re.M)
    if not m:
        sys.exit("scripts/layers.py: no order=(...) in tests/layers/check_layers.sh")
    return m.group(1).split()


def includes(root, folder, known):
    """The other known folders that the files of `folder` include."""
    used = set()
    for top, dirs, files in os.walk(os.path.join(root, folder)):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            with open(os.path.join(top, name), errors="replace") as f:
                for target in INCLUDE.findall(f.read()):
                    if target in known and target != folder:
                        used.add(target)
    return used


def links(root, folder, known):
    """The velvane_<folder> libraries of known folders that velvane_<folder> links."""
    path = os.path.join(root, folder, "CMakeLists.txt")
    if not os.path.exists(path):
        return set()
    text = " ".join(open(path).read().split())
    found = set()
    for call in re.findall(r"target_link_libraries\(velvane_%s ([^)]*)\)" % folder, text):
        found |= {t for t in re.findall(r"velvane_([a-z]+)", call) if t in known and t != folder}
    return found


def direct(uses):
    """Each folder's uses less those reached through another of its uses."""
    def reach(start):
        seen, todo = set(), list(uses[start])
        while todo:
            d = todo.pop()
            if d not in seen:
                seen.add(d)
                todo.extend(uses[d])
        return seen
    out = {}
    for folder, used in uses.items():
        through = set()
        for u in used:
            through |= reach(u)
        out[folder] = used - through
    return out


def graph(root):
    order = layer_order(root)
    folders = [d for d in order if os.path.isdir(os.path.join(root, d))]
    beside = [d for d in ("server",) if os.path.isdir(os.path.join(root, d))]
    known = set(folders) | set(beside)
    uses = {d: includes(root, d, known) for d in folders + beside}
    return order, folders, beside, direct(uses), {d: links(root, d, known) for d in folders + beside}


def drawing(order, folders, beside, edges):
    rank = {d: i for i, d in enumerate(order)}
    width = max(len(d) for d in folders + beside) + 2
    lines = ["```"]
    for d in list(reversed(folders)) + beside:
        used = sorted(edges[d], key=lambda t: rank.get(t, len(order)))
        line = d if not used else d + " " + "─" * (width - len(d)) + " " + ", ".join(used)
        if d in beside:
            line += "   (beside the game)"
        lines.append(line)
    lines.append("```")
    return "\n".join(lines)


def main(argv):
    mode = "print"
    args = [a for a in argv if not a.startswith("--")]
    for a in argv:
        if a in ("--check", "--write"):
            mode = a[2:]
        elif a.startswith("--"):
            sys.exit("usage: scripts/layers.py [--check | --write] [ROOT]")
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    order, folders, beside, edges, linked = graph(root)
    if not folders:
        sys.exit("scripts/layers.py: no product folders under %s" % root)
    made = drawing(order, folders, beside, edges)
    if mode == "print":
        print(made)
        return 0
    readme_path = os.path.join(root, "README.md")
    readme = open(readme_path).read()
    start, end = readme.find(BEGIN), readme.find(END)
    if start < 0 or end < start:
        print("README.md: no layer drawing between %r and %r" % (BEGIN, END))
        return 1
    start += len(BEGIN)
    if mode == "write":
        with open(readme_path, "w") as f:
            f.write(readme[:start] + "\n" + made + "\n" + readme[end:])
        return 0
    bad = 0
    shown = readme[start:end].strip("\n")
    if shown != made:
        print("README.md: the layer drawing differs from the code's (python3 scripts/layers.py --write)")
        print("README:\n" + shown + "\ncode:\n" + made)
        bad = 1
    for d in folders + beside:
        if linked[d] != edges[d]:
            print("%s/CMakeLists.txt: velvane_%s links %s; its includes use %s directly"
                  % (d, d, ", ".join(sorted(linked[d])) or "no folder", ", ".join(sorted(edges[d])) or "no folder"))
            bad = 1
    m = re.search(r"In one order: ([a-z,\s]+)\.", readme)
    if not m or [w.strip() for w in m.group(1).split(",")] != folders:
        print("README.md: \"In one order:\" should read %s" % ", ".join(folders))
        bad = 1
    for d in folders + beside:
        if "| `%s/` |" % d not in readme:
            print("README.md: the table of folders has no row for %s/" % d)
            bad = 1
    if not bad:
        print("ok: the README's layers match the includes of %d folders" % len(folders + beside))
    return bad


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
