#!/usr/bin/env python3
"""Draws region-map.png, the schematic 325 x 354 map of the case properties dialog.

The six regions are filled in the base colour RGB(255, 249, 155), the neighbouring lands white,
the sea in two light blue shades, and every outline black, drawn as one-pixel lines whose
diagonal steps an 8-connected fill would slip through. The map is schematic: simple polygons
placed around the seed points of the region table, no traced coastline.

After drawing, the script checks what the dialog relies on: every seed point lies on a base pixel,
each seed has its own 4-connected area, and every base pixel belongs to the area of a seed (a
stray sliver cut off by an outline is painted black).

Run: python3 make_region_map.py  (writes beside itself)
"""
import os
import struct
import zlib

W, H = 325, 354
BASE = (255, 249, 155)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
SEA = [(200, 230, 250), (185, 222, 245)]

SEEDS = {
    1: [(121, 109)],
    2: [(109, 208), (140, 317), (85, 287)],
    3: [(215, 235)],
    4: [(206, 274)],
    5: [(218, 263)],
    6: [(225, 288), (224, 316), (242, 303), (251, 310), (247, 326), (252, 346), (287, 335)],
}

REGIONS = [
    # Germany
    [(80, 40), (170, 35), (185, 90), (165, 150), (95, 155), (70, 110)],
    # Italy: mainland, Sicily, Sardinia
    [(75, 178), (125, 182), (135, 205), (155, 240), (178, 262), (168, 285), (150, 280), (130, 255), (105, 235), (85, 205)],
    [(120, 305), (160, 302), (150, 330), (125, 325)],
    [(75, 265), (95, 265), (97, 305), (78, 308)],
    # Serbia
    [(192, 205), (245, 200), (252, 230), (250, 252), (230, 255), (212, 255), (198, 250), (188, 228)],
    # Albania
    [(198, 250), (212, 255), (213, 268), (225, 276), (215, 285), (205, 292), (197, 272)],
    # FYROM
    [(212, 255), (230, 255), (250, 252), (245, 272), (225, 276), (213, 268)],
    # Greece: mainland and six islands
    [(205, 292), (215, 285), (225, 276), (245, 272), (275, 268), (280, 280), (250, 284), (238, 296), (230, 300), (215, 298)],
    [(216, 310), (232, 310), (232, 322), (216, 322)],
    [(239, 300), (246, 300), (246, 306), (239, 306)],
    [(248, 308), (256, 308), (256, 314), (248, 314)],
    [(241, 320), (253, 321), (252, 331), (242, 330)],
    [(244, 341), (261, 340), (260, 350), (245, 350)],
    [(272, 330), (302, 328), (300, 341), (274, 340)],
]

NEIGHBOURS = [
    [(0, 50), (80, 40), (70, 110), (95, 155), (75, 175), (75, 178), (85, 205), (60, 215), (0, 220)],
    [(95, 155), (165, 150), (140, 185), (125, 182), (75, 178), (75, 175)],
    [(170, 35), (262, 28), (268, 140), (200, 160), (165, 150), (185, 90)],
    [(165, 150), (200, 160), (245, 200), (192, 205), (188, 228), (198, 250), (190, 254), (160, 212), (140, 185)],
    [(200, 160), (268, 140), (300, 205), (298, 245), (275, 268), (245, 272), (250, 252), (252, 230), (245, 200)],
    [(290, 252), (325, 245), (325, 322), (295, 318), (288, 290)],
]


def fill_polygon(img, poly, colour):
    n = len(poly)
    for y in range(H):
        yc = y + 0.5
        xs = []
        for i in range(n):
            (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % n]
            if (y1 <= yc < y2) or (y2 <= yc < y1):
                xs.append(x1 + (yc - y1) * (x2 - x1) / (y2 - y1))
        xs.sort()
        for a, b in zip(xs[0::2], xs[1::2]):
            for x in range(max(0, int(a + 0.5)), min(W, int(b + 0.5))):
                img[y][x] = colour


def line(img, x0, y0, x1, y1):
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err = dx + dy
    while True:
        if 0 <= x0 < W and 0 <= y0 < H:
            img[y0][x0] = BLACK
        if x0 == x1 and y0 == y1:
            return
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def outline(img, poly):
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % len(poly)]
        line(img, x1, y1, x2, y2)


def area(img, x, y, eight=False):
    steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
    if eight:
        steps += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
    seen = {(x, y)}
    todo = [(x, y)]
    while todo:
        px, py = todo.pop()
        for dx, dy in steps:
            q = (px + dx, py + dy)
            if 0 <= q[0] < W and 0 <= q[1] < H and q not in seen and img[q[1]][q[0]] != BLACK:
                seen.add(q)
                todo.append(q)
    return seen


def main():
    img = [[SEA[(y // 40) % 2] for _ in range(W)] for y in range(H)]
    for poly in NEIGHBOURS:
        fill_polygon(img, poly, WHITE)
    for poly in REGIONS:
        fill_polygon(img, poly, BASE)
    for poly in NEIGHBOURS + REGIONS:
        outline(img, poly)
    # Where a filled edge ran past its outline, the base colour would touch sea or land: such
    # pixels join the outline, so that a region's area ends at black everywhere.
    edge = [(x, y) for y in range(H) for x in range(W) if img[y][x] == BASE and any(
        0 <= x + dx < W and 0 <= y + dy < H and img[y + dy][x + dx] not in (BASE, BLACK)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))]
    for x, y in edge:
        img[y][x] = BLACK

    covered = set()
    for region, seeds in SEEDS.items():
        for x, y in seeds:
            assert img[y][x] == BASE, (region, x, y)
            a = area(img, x, y)
            assert not (a & covered), ("seed area shared", region, x, y)
            assert all(img[q[1]][q[0]] == BASE for q in a), ("area leaves the region", region, x, y)
            covered |= a
    for y in range(H):
        for x in range(W):
            if img[y][x] == BASE and (x, y) not in covered:
                img[y][x] = BLACK
    leaks = any(any(img[q[1]][q[0]] != BASE for q in area(img, x, y, eight=True))
                for seeds in SEEDS.values() for x, y in seeds)
    assert leaks, "an 8-connected fill should leak somewhere"

    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in img)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "region-map.png"), "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
