#!/usr/bin/env python3
"""Writes the expected set, group and indicator include files of the shared fixture case.

The rules are implemented here on their own, from the file layouts, so that the writers under
test are compared with an independent reading of them. Run from any folder:

    python3 tests/planning/data/make_golden_sets.py

Output, beside this script:
  sets/<name>        the final bytes of every file whose content is not the bare "//"
                     placeholder (those are listed in the order file only)
  sets_order.txt     the names written, one per line, in writing order (repeats kept)

The fixture (mirrored by the C++ test includesets_test.cpp): two technologies, three years, two
intervals.
"""

import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "sets")
CRLF = "\r\n"

# ---------------------------------------------------------------------------------------------
# Fixture

YEARS = 3
INTERVALS = 2
SECTORS = 10
DESAL_SECTOR = 6
WIND, SOLAR, PV = 4, 9, 5
SELECTED = [1, 4]  # technology slots: 1 "Gas engine" (also the Diesel role), 4 "Wind turbine"

FUELS = ["Natural gas", "Coal", "Biodiesel", "Oil", "Wood chips"]
BIOFUEL = {3}
GFUEL = [""] + [f.replace(" ", "_") for f in FUELS]
POLLUTANTS = ["CO2", "NOx", "SOx", "CO", "UHC", "PM"]

# Elements: label, technology slot, used fuels (ascending).
ELEMENTS = [
    ("centr_Tech1_1", 1, [1, 3]),
    ("distr_Tech1_2_3", 1, [1]),
    ("centr_Tech4_1_6", 4, []),
    ("district_Tech1_1", 1, [1, 2, 3]),
    ("spheating_Tech1_1", 1, [2]),
    ("diesel_Tech1", 1, [3, 4]),
]
N = len(ELEMENTS)
J425 = []
J426 = [4]
RENEWABLE = [3]

# Assignments (technology, sector, slot) -> (kind, load).
ELECTRIC = {(1, 1, 1): (1, 1), (1, 2, 1): (1, 1), (1, 3, 1): (2, 2), (4, 6, 1): (1, 1)}
THERMAL = {(1, 5, 1): (1, 1), (1, 6, 1): (1, 1), (1, 5, 2): (2, 1), (1, 7, 2): (2, 1)}

SOURCES = ["", "Sunflower", "Rape seed", "Forest residues"]
PRIMARY = [(2, 3), (1, 3), (3, 5)]  # (source, product fuel)

CASE_PATH = "C:\\Cases\\demo.zeltan"

CHOSEN = {1, 2, 3, 21, 26}
SELECTED_IND = {2: (0.5, 10), 6: (0.3, 20), 14: (0.2, 30.5)}  # weight, target
CODES = ["", "r1", "r2", "s1", "s2", "s3", "ec1", "ec2", "ec3", "ec4", "ec5", "en1", "en2", "en3",
         "en4_1", "en4_2", "en4_3", "en4_4", "en4_5", "en4_6", "en5", "en6", "en7", "en8_1",
         "en8_2", "en8_3", "en9"]


def fuel_mix(f, j, y):
    return f * 10 + j + y * 0.5


def resource(f, y):
    return f * 100 + y / 4


def job(j):
    return [0, 1.5, 2, 0, 0.25, 3, 10][j]


PROTECTED_CAP = lambda j: 0.5 * j
PROTECTED_SRC = [0, 0.1, 0.2, 0.3]
FOREST_END, FOREST_PRESENT = 1200.5, 1500
FUELWOOD = [0, 10, 20, 30]
FELLINGS = [0, 1, 2, 3]
IMPORT_EL, IMPORT_TH = 0.12, 0.045

# ---------------------------------------------------------------------------------------------
# Number forms and layouts


def value_text(v):
    """General text of a double: 15 significant digits, '.' separator, exponent when needed."""
    if v == 0:
        return "0"
    sign = "-" if v < 0 else ""
    mant, exp = ("%.14E" % abs(v)).split("E")
    digits = mant.replace(".", "").rstrip("0")
    e = int(exp)
    if e >= 15 or (e < 0 and (-e - 1) + len(digits) > 15):
        m = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
        return "%s%sE%s%02d" % (sign, m, "+" if e >= 0 else "-", abs(e))
    if e < 0:
        return sign + "0." + "0" * (-e - 1) + digits
    whole = digits[: e + 1].ljust(e + 1, "0")
    frac = digits[e + 1:]
    return sign + whole + ("." + frac if frac else "")


def printed(v):
    t = value_text(v)
    return (t if t.startswith("-") else " " + t) + " "


class Line:
    """Column-tracked text: moving to column n pads, or breaks the line when past it."""

    def __init__(self):
        self.text = ""
        self.col = 1

    def write(self, s):
        self.text += s
        self.col += len(s)

    def newline(self):
        self.text += CRLF
        self.col = 1

    def move(self, n):
        if self.col > n:
            self.newline()
        if self.col < n:
            self.write(" " * (n - self.col))


def table(heads, rows, width=15):
    t = Line()
    for c, h in enumerate(heads):
        t.move(60 + width * c)
        t.write(h)
    t.newline()
    for label, values in rows:
        t.write(label)
        for c, v in enumerate(values):
            t.move(60 + width * c)
            t.write(printed(v))
        t.newline()
    return t.text


def collected(entries):
    text = "".join(e + "," + CRLF for e in entries)
    if text:
        text = text[:-3]
    return "/" + text + "/" + CRLF


def streamed(entry, count):
    text = "/"
    for i in range(1, count):
        text += entry(i) + "," + CRLF
    return text + entry(count) + "/" + CRLF


# ---------------------------------------------------------------------------------------------
# Writing: a dict of final contents and the writing order

files = {}
order = []


def save(name, text):
    files[name] = text
    order.append(name)


def label(j):
    return ELEMENTS[j - 1][0] if j > 0 else ""


def tech(j):
    return ELEMENTS[j - 1][1]


def fuels_of(j):
    return ELEMENTS[j - 1][2]


KEYWORDS = {"centr": (1, 1), "distr": (1, 2), "district": (2, 1), "spheating": (2, 2),
            "heatdemands": (2, 3), "sanwater": (2, 4), "mix": (2, 5), "processheating": (2, 6),
            "diesel": (3, 1), "otto": (3, 2), "chp": (3, 3), "chpEL": (3, 4), "chpTH": (3, 5)}


def parts(j):
    """kind, subkind, load, sector of an element, read from its label."""
    p = label(j).split("_")
    kind, sub = KEYWORDS[p[0]]
    if kind == 3 and sub <= 3:
        return kind, sub, 0, 0
    load = int(p[2])
    sector = int(p[3]) if len(p) > 3 else 0
    return kind, sub, load, sector


def index_map(g, a, b):
    return "j%d.txt" % (100 * (g - 1) + 10 * a + b - 1)


def group_file(kind, sub, load, sector):
    if kind == 1:
        return "j%d.txt" % load if sector == 0 else index_map(1, load, sector)
    if kind == 2:
        return "j%d.txt" % (load + 3) if sector == 0 else index_map(2, load, sector)
    fixed = {1: "j430.txt", 2: "j431.txt", 3: "j416.txt"}
    if sub in fixed:
        return fixed[sub]
    if sub == 4:
        return "j%d.txt" % (load + 409) if sector == 0 else index_map(3, load, sector)
    return "j%d.txt" % (load + 412) if sector == 0 else index_map(4, load, sector)


def distinct(seq):
    out = []
    for x in seq:
        if x not in out:
            out.append(x)
    return out


def main():
    fuel_count = len(FUELS)
    multi = [j for j in range(1, N + 1) if len(fuels_of(j)) > 1]

    # o .. s: fuel sets
    save("i_fuel.txt", streamed(lambda f: GFUEL[f], fuel_count))
    unused = [f for f in range(1, fuel_count + 1)
              if not any(f in fuels_of(j) for j in range(1, N + 1))]
    save("i1_fuel.txt", streamed(lambda k: GFUEL[unused[k - 1]] if k else "", len(unused)))
    products = distinct(p for _, p in PRIMARY)
    save("i2_fuel.txt", streamed(lambda k: GFUEL[products[k - 1]] if k else "", len(products)))
    for k, name in ((1, "i3_fuel.txt"), (2, "i4_fuel.txt"), (3, "i5_fuel.txt")):
        kth = distinct(fuels_of(j)[k - 1] for j in multi if len(fuels_of(j)) >= k)
        save(name, collected([GFUEL[f] for f in kth]))
    save("i6_fuel.txt", collected([GFUEL[f] for f in range(1, fuel_count + 1) if f in BIOFUEL]))

    # t: element set
    save("j_technology.txt", streamed(label, N))

    # u: load groups, placeholders first
    for a in range(1, 11):
        for b in range(1, 11):
            for g in range(1, 5):
                save(index_map(g, a, b), "//")
    for n in list(range(1, 13)) + list(range(410, 416)):
        save("j%d.txt" % n, "//")
    for name in ("j430.txt", "j431.txt", "j416.txt"):
        save(name, "//")
    done = set()
    for j in range(1, N + 1):
        if j in done:
            continue
        done.add(j)
        kind, sub, load, sector = parts(j)
        if kind == 1 and sub == 2 and sector == 0:
            continue
        members = [label(j)]
        if not (kind == 3 and sub in (1, 2)):
            for j2 in range(j + 1, N + 1):
                k2, _, l2, s2 = parts(j2)
                if (k2, l2, s2) == (kind, load, sector):
                    members.append(label(j2))
                    done.add(j2)
        save(group_file(kind, sub, load, sector), collected(members))
    # (no distributed electric element without a sector in the fixture)

    # v .. ab: element subsets
    save("j7.txt", collected([label(j) for j in multi]))
    save("j8.txt", collected([label(j) for j in range(1, N + 1) if len(fuels_of(j)) >= 2]))
    save("j9.txt", collected([label(j) for j in range(1, N + 1) if len(fuels_of(j)) > 2]))
    engine = [j for j in range(1, N + 1) if parts(j)[0] == 3 and parts(j)[1] in (1, 2)]
    save("j417.txt", collected([label(j) for j in engine]))
    save("j424.txt", collected([label(j) for j in range(1, N + 1) if j not in engine]))
    save("j422.txt", collected([label(j) for j in range(1, N + 1) if parts(j)[0] == 1]))
    save("j423.txt", collected([label(j) for j in range(1, N + 1) if parts(j)[0] == 2]))
    for name, t in (("j419.txt", WIND), ("j420.txt", SOLAR), ("j421.txt", PV)):
        save(name, collected([label(j) for j in range(1, N + 1) if tech(j) == t]))
    for name, listed, kind in (("j425.txt", J425, 1), ("j426.txt", J426, 2)):
        extra = [j for j in range(1, N + 1)
                 if parts(j)[0] == kind and parts(j)[3] == DESAL_SECTOR]
        save(name, collected([label(j) for j in listed + extra]))
    save("j427.txt", collected([label(j) for j in RENEWABLE]))
    save("j428.txt", collected([label(j) for j in range(1, N + 1)
                                if any(f in BIOFUEL for f in fuels_of(j))]))

    # ac: sector groups
    for n in range(1, 8):
        save("s%d.txt" % n, "//")
    for table_, base in ((ELECTRIC, 0), (THERMAL, 3)):
        def key(t, s, slot):
            kind, load = table_.get((t, s, slot), (0, 0))
            return "%d_%d" % (kind, load)
        for L in range(1, 4):
            sectors = []
            for t in SELECTED:
                flags = set()
                for slot in (1, 2):
                    for s in range(1, SECTORS + 1):
                        if table_.get((t, s, slot), (0, 0))[1] != L or (slot, s) in flags:
                            continue
                        for q in range(slot, 3):
                            for r in range(s + 1, SECTORS + 1):
                                if key(t, r, q) == key(t, s, slot):
                                    flags.add((q, r))
                                    sectors = distinct(sectors + [s, r])
            save("s%d.txt" % (L + base), "/" + ",".join(str(x) for x in sectors) + "/" + CRLF)
    save("s7.txt", "/%d/" % DESAL_SECTOR + CRLF)

    # ad, af: sources
    sources = distinct(src for src, _ in PRIMARY)
    save("k_sources.txt", streamed(lambda k: SOURCES[sources[k - 1]].replace(" ", "_"),
                                   len(sources)))
    save("ki2_map.txt", collected([SOURCES[src].replace(" ", "_") + "." + GFUEL[p]
                                   for src, p in PRIMARY]))

    # ag: fixed sets and cfg.txt
    save("t_years.txt", "/1*%d/" % YEARS + CRLF)
    save("p_intervals.txt", "/1*%d/" % INTERVALS + CRLF)
    save("r_pollutant.txt", "/" + ",".join(POLLUTANTS) + "/" + CRLF)
    save("pd_power_demand.txt", "/electric,thermal,other/" + CRLF)
    save("type_des.txt", "/mechanical,thermal/" + CRLF)
    save("s_sectors.txt", "/1*10/" + CRLF)
    save("l_load.txt", "/centralised, distributed/" + CRLF)
    save("n_number_loads.txt", "/1*10/" + CRLF)
    save("cfg.txt", CASE_PATH.replace(".zeltan", ".txt") + CRLF)

    # ah: indicator data
    for name in ("fm_percent.txt", "avf.txt", "njob.txt", "cap.txt", "gdp.txt", "popul.txt",
                 "j429.txt", "j432.txt", "paf.txt", "pafen.txt", "ratiowaste.txt", "contm1.txt",
                 "contm2.txt", "contm3.txt", "Nt.txt", "faf.txt", "fap.txt", "fwp.txt", "tff.txt",
                 "pr_el.txt", "Pr_th.txt", "Salary.txt", "Empl.txt"):
        save(name, "//")
    ch = lambda i: i in CHOSEN
    years = range(1, YEARS + 1)
    elements = range(1, N + 1)

    def by_element(values):
        return collected(["%s %s" % (label(j), value_text(values(j))) for j in elements])

    def by_year(values):
        return collected(["%d %s" % (y, value_text(values(y))) for y in years])

    def scalar(v):
        return "/" + value_text(v) + "/" + CRLF

    save("fm_percent.txt", collected(
        ["%s.%s.%d   %s" % (label(j), GFUEL[f], y, value_text(fuel_mix(f, j, y) if ch(1) else 0))
         for j in elements for f in fuels_of(j) for y in years]))
    save("avf.txt", table([printed(y) for y in years],
                          [(GFUEL[f], [resource(f, y) if ch(2) else 0 for y in years])
                           for f in range(1, fuel_count + 1)]))
    save("njob.txt", by_element(lambda j: job(j) if ch(3) else 0))
    save("cap.txt", by_element(lambda j: 0))
    save("pr_el.txt", scalar(0))
    save("Pr_th.txt", scalar(0))
    save("Salary.txt", scalar(0))
    save("Empl.txt", by_element(lambda j: 0))
    save("gdp.txt", by_year(lambda y: 0))
    save("popul.txt", by_year(lambda y: 0))
    save("paf.txt", by_element(lambda j: PROTECTED_CAP(j) if ch(21) else 0))
    save("pafen.txt", collected(["%s %s" % (SOURCES[src].replace(" ", "_"),
                                            value_text(PROTECTED_SRC[k] if ch(21) else 0))
                                 for k, src in enumerate(sources, 1)]))
    for name in ("ratiowaste.txt", "contm1.txt", "contm2.txt", "contm3.txt"):
        save(name, by_element(lambda j: 0))
    save("j429.txt", collected([label(j) for j in elements if not fuels_of(j)]))
    save("j432.txt", collected([label(j) for j in elements
                                if any(f in products for f in fuels_of(j))]))
    save("Nt.txt", scalar(YEARS))
    save("faf.txt", scalar(FOREST_END if ch(26) else 0))
    save("fap.txt", scalar(FOREST_PRESENT if ch(26) else 0))
    save("fwp.txt", by_year(lambda y: FUELWOOD[y] if ch(26) else 0))
    save("tff.txt", by_year(lambda y: FELLINGS[y] if ch(26) else 0))

    # ai .. ap
    save("CO2eq.txt", "/CO2 1, NOx 1.2, SOx 1.2, CO 1.4, UHC 1.3, PM 1.6/")
    sel = sorted(SELECTED_IND)
    save("Indicators.txt", collected([str(i) for i in sel]))
    save("allindicators.txt", collected(CODES[1:]))
    save("cindicators.txt", collected([CODES[i] for i in sel]))
    save("weights.txt", collected(["%s %s" % (CODES[i], value_text(SELECTED_IND[i][0]))
                                   for i in sel]))
    save("target.txt", collected(["%s %s" % (CODES[i], value_text(SELECTED_IND[i][1]))
                                  for i in sel]))
    save("xyz.txt", collected([str(i) for i in sorted(CHOSEN)]))
    save("sindicators.txt", collected([CODES[i] for i in sorted(CHOSEN)]))
    save("price_imported.txt", "/electric   " + value_text(IMPORT_EL) + "," + CRLF +
         "thermal    " + value_text(IMPORT_TH) + "/" + CRLF)

    if os.path.isdir(OUT):
        shutil.rmtree(OUT)
    os.makedirs(OUT)
    for name, text in files.items():
        if text != "//":
            with open(os.path.join(OUT, name), "wb") as fh:
                fh.write(text.encode("cp1252"))
    with open(os.path.join(HERE, "sets_order.txt"), "w", newline="\n") as fh:
        fh.write("\n".join(order) + "\n")


if __name__ == "__main__":
    main()
