#!/usr/bin/env python3
"""Writes the expected data include files of the fixture case (two technologies, three years,
two intervals) into golden/ beside this script.

The layouts are implemented here from their rules, independently of the program: a writer keeps
the current column (1 at the start of a line); moving to column n writes blanks up to n, or, past
it, ends the line and writes n - 1 blanks. Value text: 15 significant digits, "." separator,
exponent form from 1E+15 up and for small values needing more than 15 decimals. Printed number:
a blank unless negative, the value text, a blank. Lines end in CR LF; bytes are Windows-1252.

The fixture values below must stay the same as those of the C++ fixture (includedata_test.cpp).
Run: python3 make_golden.py
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "golden")


# ---- number forms ---------------------------------------------------------------------------

def value_text(v):
    if v == 0:
        return "0"
    s = "%.14e" % v
    sign = ""
    if s.startswith("-"):
        sign, s = "-", s[1:]
    mant, exp = s.split("e")
    exp = int(exp)
    digits = mant.replace(".", "").rstrip("0")
    if exp < 15:
        if exp >= 0:
            whole = (digits + "0" * (exp + 1))[: exp + 1]
            frac = digits[exp + 1:]
            return sign + whole + ("." + frac if frac else "")
        frac = "0" * (-exp - 1) + digits
        if len(frac) <= 15:
            return sign + "0." + frac
    m = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
    return sign + m + "E" + ("+" if exp >= 0 else "-") + "%02d" % abs(exp)


def printed(v):
    t = value_text(v)
    return (t if t.startswith("-") else " " + t) + " "


class Text:
    def __init__(self):
        self.parts = []
        self.col = 1

    def w(self, s):
        self.parts.append(s)
        self.col += len(s)
        return self

    def nl(self):
        self.parts.append("\r\n")
        self.col = 1
        return self

    def move(self, n):
        if self.col > n:
            self.nl()
        if self.col < n:
            self.w(" " * (n - self.col))
        return self

    def header_numbers(self, count, width=15):
        for c in range(1, count + 1):
            self.move(60 + width * (c - 1)).w(printed(c))
        return self.nl()

    def header_names(self, heads, width=15):
        for c, h in enumerate(heads):
            self.move(60 + width * c).w(h)
        return self.nl()

    def row(self, label, values, width=15):
        self.w(label)
        for c, v in enumerate(values):
            self.move(60 + width * c).w(printed(v))
        return self.nl()

    def bytes(self):
        return "".join(self.parts).encode("cp1252")


def collected_list(entries):
    if not entries:
        return "//\r\n"
    return "/" + ",\r\n".join(entries) + "/\r\n"


def entry3(key, v):
    return key + "   " + value_text(v)


# ---- fixture --------------------------------------------------------------------------------

YEARS = range(1, 4)
INTERVALS = range(1, 3)
FUELS = ["", "Diesel_oil", "Coal", "Natural_gas", "Wood"]  # index 0 is empty
FUEL_COUNT = 4
POLLUTANTS = ["", "CO2", "NOx", "SOx", "CO", "UHC", "PM"]
LABELS = ["", "centr_Tech2_1", "district_Tech2_2_3", "centr_Tech4_1_1"]
ELEMENTS = range(1, 4)
RENEWABLE = [3]
SELECTED = [2, 4]
OTTO, DIESEL = 2, 16  # slot 2 selected, slot 16 not
SECTOR_HAS_OTTO = {2, 5}
SECTOR_HAS_DIESEL = {3}
# (technology, sector, slot) -> load; technology 7 is not selected
ELECTRIC = {(2, 2, 1): 1, (2, 4, 1): 1, (4, 1, 1): 1, (4, 4, 2): 3, (7, 6, 1): 5}
THERMAL = {(2, 3, 1): 2, (2, 3, 2): 2}
SOURCES = ["", "Forest_residues", "Energy_crops"]
PRIMARY = [None, (4, 2.5), (0, 10 / 3)]  # (product fuel, productivity)
USED = {(1, 2): 0.2, (1, 3): 0.3, (2, 1): 0.1, (2, 2): 0.2, (2, 3): 0.1 * 3, (2, 4): 0.4}


def tech_year(kind, j, y):
    if kind == 2:
        return j * y * 100000 / 3
    if kind == 3:
        return -(kind * 100 + j * 10 + y) / 2
    if kind == 8:
        return y * 0.125
    return kind * 100 + j * 10 + y


TIME_P = [None, 0.6, 0.4]
HPR = [None, 1.25, 0.8]
AVAIL = [None, 0.9, 0.85, 1 / 3]
PERCENT = [None, 0, 50, -5]
SCALARS = [
    (5, "int_rate.txt"), (2.5, "infl_rate.txt"), (0.07, "disc_rate.txt"), (1, "corrective.txt"),
    (1650.5, "annual_radiation.txt"), (0.45, "eff_sol_collectors.txt"), (0.15, "eff_pv.txt"),
    (0.00000015, "transmission_losses_pv.txt"), (-0.004, "coeff_temp_correction.txt"),
]
DESAL = [None, 3.5, 0, 80]


def demand_ldc(k, load, s, y, p):
    return k * 1000 + load * 100 + s * 10 + y + p / 10


def other_demand(k, s, y, p):
    return k * 100 + s * 10 + y + p * 0.25


def fuel_mix(f, j, y):
    return f * 10 + j + y / 10


# ---- writers --------------------------------------------------------------------------------

files = {}

YEAR_FILES = ["alr_inst_cap.txt", "inv_cost.txt", "str_cost.txt", "fx_cost.txt", "ext_op_cost.txt",
              "ext_inst_cost.txt", "ext_str_cost.txt", "res_potential.txt"]
for kind, name in enumerate(YEAR_FILES, start=1):
    t = Text().header_numbers(len(YEARS))
    for j in (RENEWABLE if kind == 8 else ELEMENTS):
        t.row(LABELS[j], [tech_year(kind, j, y) for y in YEARS])
    files[name] = t.bytes()


def streamed(entries):
    # "/" then "key value," lines, the last "key value/"
    return ("/" + ",\r\n".join(k + " " + value_text(v) for k, v in entries) + "/\r\n").encode()


files["time_p.txt"] = streamed([(str(i), TIME_P[i]) for i in INTERVALS])
files["hpr.txt"] = streamed([(str(i), HPR[i]) for i in INTERVALS])
files["av_j.txt"] = streamed([(LABELS[j], AVAIL[j]) for j in ELEMENTS])
files["delta_t.txt"] = streamed([(str(y), 0.3 + y / 100) for y in YEARS])
files["omega_t.txt"] = streamed([(str(y), y * 1e15) for y in YEARS])
files["quant_fresh_water.txt"] = streamed([(str(y), 1000 * y) for y in YEARS])
files["res_share.txt"] = streamed([(str(y), y * 0.00001) for y in YEARS])
files["percentage.txt"] = streamed([(LABELS[j], 100 if PERCENT[j] == 0 else PERCENT[j]) for j in ELEMENTS])

for v, name in SCALARS:
    files[name] = ("/" + value_text(v) + "/\r\n").encode()
files["en_cons_desalination.txt"] = (
    "/mechanical.electric " + value_text(DESAL[1]) + "\r\n"
    + "mechanical.thermal " + value_text(DESAL[2]) + "\r\n"
    + "thermal.thermal " + value_text(DESAL[3]) + "/\r\n").encode()

t = Text().w("        electric         thermal").nl()
for n in range(1, 11):
    t.w(printed(n)).move(10).w(printed(n / 100)).move(25).w(printed(n / 20)).nl()
files["transmission_losses.txt"] = t.bytes()


def primary_label(r):
    return SOURCES[r] + "." + FUELS[PRIMARY[r][0]]


t = Text().header_numbers(len(YEARS))
for r in (1, 2):
    t.row(primary_label(r), [r * 1000 + y * 100 for y in YEARS])
files["demandobf.txt"] = t.bytes()

t = Text().header_numbers(len(YEARS))
for r in (1, 2):
    t.row(primary_label(r), [r + y / 4 for y in YEARS])
files["cost_bioenergy.txt"] = t.bytes()

for kind, name in ((1, "fuel_cost.txt"), (2, "ext_fuel_cost.txt")):
    t = Text().header_numbers(len(YEARS))
    for f in range(1, FUEL_COUNT + 1):
        t.row(FUELS[f], [kind * 10 + f + y / 10 for y in YEARS])
    files[name] = t.bytes()

t = Text().header_names(FUELS[1:FUEL_COUNT + 1], 30)
for j in ELEMENTS:
    t.row(LABELS[j], [USED.get((j, f), 0) for f in range(1, FUEL_COUNT + 1)], 30)
files["sp_fuel_cons.txt"] = t.bytes()

t = Text().move(60).w("lower").move(80).w("upper").nl()
for f in range(1, FUEL_COUNT + 1):
    for y in YEARS:
        t.w(FUELS[f] + "." + str(y)).move(60).w(printed(f * y)).move(80).w(printed(f * y * 1000 + 0.5)).nl()
files["fuel_lower_upper.txt"] = t.bytes()

t = Text().header_names(POLLUTANTS[1:])
for f in range(1, FUEL_COUNT + 1):
    t.row(FUELS[f], [f * 0.5 + p for p in range(1, 7)])
files["em_factors.txt"] = t.bytes()

t = Text().header_numbers(len(YEARS))
for p in range(1, 7):
    t.row(POLLUTANTS[p], [p * 100 - y for y in YEARS])
files["em_tolerance.txt"] = t.bytes()


def serves(table, s, load):
    return any(table.get((tech, s, slot)) == load for tech in SELECTED for slot in (1, 2))


def demand_table(kind):
    table = THERMAL if kind in (2, 4) else ELECTRIC
    t = Text().header_numbers(len(INTERVALS))
    for load in range(1, 11):
        sectors = [s for s in range(1, 11) if serves(table, s, load)]
        for s in sectors:
            for y in YEARS:
                t.row("%d.%d.%d" % (load, s, y), [demand_ldc(kind, load, s, y, p) for p in INTERVALS])
            t.nl()
    return t.bytes()


for kind, name in ((1, "demande.txt"), (2, "demandth.txt"), (3, "el_purchased.txt"), (4, "th_purchased.txt")):
    files[name] = demand_table(kind)


def engine_table(kind, selected, flags):
    t = Text().header_numbers(len(INTERVALS))
    if selected:
        for s in sorted(flags):
            for y in YEARS:
                t.row("%d.%d" % (s, y), [other_demand(kind, s, y, p) for p in INTERVALS])
            t.nl()
    return t.bytes()


files["demandodiesel.txt"] = engine_table(1, DIESEL in SELECTED, SECTOR_HAS_DIESEL)
files["demandootto.txt"] = engine_table(2, OTTO in SELECTED, SECTOR_HAS_OTTO)


def fuels_of(j):
    return [f for f in range(1, FUEL_COUNT + 1) if (j, f) in USED]


for k in (1, 2, 3):
    entries = []
    for j in ELEMENTS:
        fs = fuels_of(j)
        if len(fs) > 1 and k <= len(fs):
            f = fs[k - 1]
            entries += [entry3("%s.%s.%d" % (LABELS[j], FUELS[f], y), fuel_mix(f, j, y)) for y in YEARS]
    files["fm_percent%d.txt" % k] = collected_list(entries).encode()

entries = [entry3("%s.%s.%d" % (LABELS[j], FUELS[f], y), fuel_mix(f, j, y))
           for j in ELEMENTS for f in fuels_of(j) for y in YEARS]
files["fm_percent.txt"] = collected_list(entries).encode()

files["prki2_productivity.txt"] = collected_list(
    [entry3(primary_label(r), PRIMARY[r][1]) for r in (1, 2)]).encode()

os.makedirs(OUT, exist_ok=True)
for name, data in sorted(files.items()):
    with open(os.path.join(OUT, name), "wb") as fh:
        fh.write(data)
print("%d files written to %s" % (len(files), OUT))
