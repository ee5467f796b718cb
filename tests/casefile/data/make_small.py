#!/usr/bin/env python3
"""Writes small.zeltan, a small case file written record by record from the field table of the
case file, and small.index, the index of the first record of every field present.

The case: three years, two intervals, technologies 4 ("Wind park", renewable) and 14
("CHP plant") selected, three fuels, two primary-energy source rows. Its assignments make five
technology elements:
  1 centr_Wind_park_1      electric load 1 of technology 4 in sectors 1 and 2 (grouped)
  2 district_CHP_plant_2_3 thermal load 2 of technology 14 in sector 3
  3 chp_CHP_plant          other-power assignment of technology 14 in sector 1
  4 chpEL_CHP_plant_1_1
  5 chpTH_CHP_plant_1_1
Numbers of indexed variables are "<field>.<each index as two digits>", so DemandLDC(4, 10, 2, 1, 1)
(field 59) is 59.0410020101, except that variables of four or five indexes are 0 unless the sum
of their indexes is a multiple of 9, and specific consumptions (field 70) are 0 beyond fuel 3
(this keeps the file small); numbers of single variables are the field number, except fields 1-4.

Run: python3 make_small.py  (writes beside itself)
"""
import os

Y, I, F, PF = 3, 2, 3, 2
SELECTED = [4, 14]
N = 5
PRODUCT_FUELS = [15, 7]
PROTECTED = 2

records = []   # (field, bytes)


def rec(field, text):
    data = text.encode("cp1252")
    assert len(data) <= 255
    records.append((field, data))


def number_text(x):
    if x == int(x):
        return str(int(x))
    t = repr(x)
    assert "e" not in t
    return t


def num(field, *idx):
    if (len(idx) >= 4 and sum(idx) % 9 != 0) or (field == 70 and idx[1] > 3):
        x = 0.0
    elif idx:
        x = float("%d.%s" % (field, "".join("%02d" % i for i in idx)))
    else:
        x = float(field)
    rec(field, number_text(x))


def integer(field, v):
    rec(field, str(v))


def boolean(field, v):
    rec(field, "True" if v else "False")


def flag(field, v):
    rec(field, "1" if v else "0")


def pattern(*idx):
    return sum(idx) % 2 == 0


# 1-11 (the first four written by hand in their text forms)
rec(1, "5")
rec(2, "0.05")
rec(3, "1E+15")
rec(4, "-0.25")
for field in range(5, 12):
    num(field)
# 12-14
for field in (12, 13, 14):
    for s in range(1, 11):
        num(field, s)
# 15-20
for field, v in zip(range(15, 21), (Y, I, len(SELECTED), 1, F, PF)):
    integer(field, v)
# 21
for t in SELECTED:
    integer(21, t)
# 22-24
names = {t: "Slot %d" % t for t in range(1, 21)}
names[4] = "Wind park"
names[14] = "CHP plant"
for t in range(1, 21):
    rec(22, names[t])
for t in range(1, 21):
    boolean(23, t in (4, 10, 19))
for t in range(1, 21):
    boolean(24, t in SELECTED)
# 25-27
for s in range(1, 11):
    rec(25, "Sector \xe9 %d" % s)
for f in range(1, 19):
    rec(26, "Fuel %d" % f)
for f in range(1, 19):
    boolean(27, f % 3 == 0)
# 28-39: TransportSector, DieselTechnology, OttoTechnology, DieselSelIndex, OttoSelIndex,
# DesalinationSector, WindTechnology, SolarTechnology, PhotovoltaicTechnology, WindSelIndex,
# SolarSelIndex, PhotovoltaicSelIndex
for field, v in zip(range(28, 40), (4, 16, 17, 0, 0, 5, 4, 9, 5, 1, 0, 0)):
    integer(field, v)
# 40-45: (Kind, Load) of electric and thermal assignments per slot, then the other assignment
electric = {(4, 1, 1): (1, 1), (4, 2, 1): (1, 1)}
thermal = {(14, 3, 1): (1, 2)}
other = {(14, 1): (1, 1)}
for t in SELECTED:
    for s in range(1, 11):
        for slot in (1, 2):
            e = electric.get((t, s, slot), (0, 0))
            h = thermal.get((t, s, slot), (0, 0))
            integer(40, e[0]); integer(41, e[1]); integer(42, h[0]); integer(43, h[1])
        o = other.get((t, s), (0, 0))
        integer(44, o[0]); integer(45, o[1])
# 46-47
for s in range(1, 11):
    boolean(46, s == 2)
    boolean(47, s in (2, 7))
# 48-53
integer(48, PF)
forms = [(1, 15, "2.5", 1), (2, 7, "0.75", 2)]
for source, product, productivity, unit in forms:
    integer(49, source); integer(50, product); rec(51, productivity); integer(52, unit)
for r in range(1, PF + 1):
    for y in range(1, Y + 1):
        num(53, r, y)
# 54-56
integer(54, N)
for j in range(1, N + 1):
    for y in range(1, Y + 1):
        for k in range(1, 9):
            num(55, k, j, y)
        num(56, j, y)
# 57
for k in (1, 2):
    for f in range(1, F + 1):
        for y in range(1, Y + 1):
            num(57, k, f, y)
# 58
for j in range(1, N + 1):
    for y in range(1, Y + 1):
        for i in range(1, I + 1):
            for k in range(1, 5):
                num(58, k, j, y, i)
# 59
for k in range(1, 5):
    for l in range(1, 11):
        for s in range(1, 11):
            for y in range(1, Y + 1):
                for i in range(1, I + 1):
                    num(59, k, l, s, y, i)
# 60
for k in (1, 2):
    for s in range(1, 11):
        for y in range(1, Y + 1):
            for i in range(1, I + 1):
                num(60, k, s, y, i)
# 61
for j in range(1, N + 1):
    for s in range(1, 11):
        for k in (1, 2, 3):
            boolean(61, pattern(j, s, k))
# 62-64
for i in range(1, I + 1):
    num(62, i)
    num(63, i)
num(64)
# 65-71
for j in range(1, N + 1):
    num(65, j)
for j in range(1, N + 1):
    for y in range(1, Y + 1):
        num(66, j, y)
for j in range(1, N + 1):
    for y in range(1, Y + 1):
        num(67, j, y)
        num(68, j, y)
for j in range(1, N + 1):
    for f in range(1, 19):
        boolean(69, pattern(j, f))
        num(70, j, f)
for j in range(1, N + 1):
    for y in range(1, Y + 1):
        for i in range(1, I + 1):
            for s in range(1, 11):
                for k in (1, 2, 3):
                    num(71, j, y, i, s, k)
# 72-83
boolean(72, True)
integer(73, 2)
for y in range(1, Y + 1):
    for field in (74, 75, 76, 77):
        num(field, y)
boolean(78, False)
integer(79, 3)
num(80)
integer(81, 1)
integer(82, 0)
integer(83, 1)
# 84-87
integer(84, len(PRODUCT_FUELS))
for p in PRODUCT_FUELS:
    integer(85, p)
for r in range(1, PF + 1):
    for y in range(1, Y + 1):
        num(86, r, y)
for k in (1, 2, 3):
    num(87, k)
# 88-94
for f in range(1, F + 1):
    for j in range(1, N + 1):
        for y in range(1, Y + 1):
            num(88, f, j, y)
for f in range(1, F + 1):
    for y in range(1, Y + 1):
        num(89, f, y)
        num(90, f, y)
for f in range(1, F + 1):
    for p in range(1, 7):
        num(91, f, p)
for p in range(1, 7):
    for y in range(1, 21):
        num(92, p, y)
for l in range(1, 11):
    for k in (1, 2):
        num(93, l, k)
for j in range(1, N + 1):
    num(94, j)
# 95-99
integer(95, 2)
rec(96, "Small island")
rec(97, "Two technologies, three years, caf\xe9")
for k in range(1, 27):
    flag(98, k in (1, 5, 26))
for name in ("Nitrate", "Phosphate", ""):
    rec(99, name)
# 100-111
for f in range(1, F + 1):
    for y in range(1, Y + 1):
        num(100, f, y)
for j in range(1, N + 1):
    num(101, j)
    num(102, j)
for y in range(1, Y + 1):
    num(103, y)
    num(104, y)
for j in range(1, N + 1):
    num(105, j)
for j in range(1, N + 1):
    num(106, j)
    num(107, j)
    num(108, j)
for j in range(1, N + 1):
    num(109, j)
integer(110, PROTECTED)
for k in range(1, PROTECTED + 1):
    num(111, k)
# 112-121
num(112)
num(113)
for y in range(1, Y + 1):
    num(114, y)
    num(115, y)
for field in (116, 117, 118):
    num(field)
for j in range(1, N + 1):
    num(119, j)
num(120)
num(121)

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "small.zeltan"), "wb") as out:
    for _, data in records:
        out.write(bytes([len(data)]) + data)
with open(os.path.join(here, "small.index"), "w") as out:
    seen = set()
    for k, (field, _) in enumerate(records):
        if field not in seen:
            seen.add(field)
            out.write("%d %d\n" % (field, k))
