#!/usr/bin/env python3
"""Small helpers for the TMX import tests, on .map and .tmx files.

map_cells.py random OUT.map W H SEED   a map whose every field is random
    (pictures the demo pack has, others it lacks, marks, doors, lights,
    animation), with the header the editor writes; never object library 7,
    which saving renumbers.
map_cells.py diff A.map B.map          the cells that differ, "X,Y" per line
map_cells.py cell A.map X Y            one cell's fields
map_cells.py set-gid IN.tmx OUT.tmx LAYER X Y GID
    sets one cell of a CSV tile layer."""
import random
import re
import struct
import sys

FIELDS = ("backTile", "middleTile", "frontObject", "door", "doorOffset", "aniFrame", "aniTick",
          "objectLibrary", "light")


def header(w, h):
    return struct.pack("<HHB13s", w, h, 13, b"Quorvandelith").ljust(52, b"\0")


def read(path):
    data = open(path, "rb").read()
    w, h = struct.unpack_from("<HH", data)
    cells = {}
    for x in range(w):
        for y in range(h):
            off = 52 + (x * h + y) * 12
            cells[(x, y)] = struct.unpack_from("<HHHBBBBBB", data.ljust(off + 12, b"\0"), off)
    return w, h, cells


def pick(rng, common, rare, empty=0.2):
    r = rng.random()
    return 0 if r < empty else rng.randint(*common) if r < 0.75 else rng.randint(*rare)


def random_map(path, w, h, seed):
    rng = random.Random(seed)
    out = bytearray(header(w, h))
    for _ in range(w * h):
        library = rng.choice([0, 1, 2, 3, 4, 5, 6, 8, 9, 60, 255]) if rng.random() < 0.6 else 0
        back = pick(rng, (1, 400), (1, 0x7FFF)) | (0x8000 if rng.random() < 0.1 else 0)
        middle = pick(rng, (1, 480), (1, 0xFFFF))
        front = pick(rng, (1, 30), (1, 0x7FFF)) | (0x8000 if rng.random() < 0.1 else 0)
        door = rng.choice([0, 0, 0, rng.randint(1, 255)])
        small = [rng.choice([0, 0, 0, rng.randint(1, 255)]) for _ in range(4)]
        out += struct.pack("<HHHBBBBBB", back, middle, front, door, small[0], small[1], small[2], library, small[3])
    open(path, "wb").write(out)


def set_gid(src, dst, layer, x, y, gid):
    text = open(src, encoding="utf-8").read()
    pattern = re.compile(r'(<layer [^>]*name="%s"[^>]*>\s*<data encoding="csv">)(.*?)(</data>)' % layer, re.S)
    m = pattern.search(text)
    w = int(re.search(r'<map [^>]*width="(\d+)"', text).group(1))
    values = [v for v in re.split(r"[,\s]+", m.group(2)) if v]
    values[y * w + x] = str(gid)
    body = "\n" + ",\n".join(",".join(values[r * w:(r + 1) * w]) for r in range(len(values) // w)) + "\n"
    open(dst, "w", encoding="utf-8").write(text[:m.start(2)] + body + text[m.end(2):])


def main():
    cmd, args = sys.argv[1], sys.argv[2:]
    if cmd == "random":
        random_map(args[0], int(args[1]), int(args[2]), int(args[3]))
    elif cmd == "diff":
        _, _, a = read(args[0])
        _, _, b = read(args[1])
        for key in sorted(set(a) | set(b), key=lambda k: (k[1], k[0])):
            if a.get(key) != b.get(key):
                print("%d,%d" % key)
    elif cmd == "cell":
        _, _, cells = read(args[0])
        values = cells[(int(args[1]), int(args[2]))]
        print(" ".join("%s=%d" % (n, v) for n, v in zip(FIELDS, values) if v))
    elif cmd == "set-gid":
        set_gid(args[0], args[1], args[2], int(args[3]), int(args[4]), int(args[5]))


main()
