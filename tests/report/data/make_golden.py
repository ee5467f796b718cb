#!/usr/bin/env python3
"""Writes the expected case reports of the report test from the fixture's inputs.

This is a second, independent writer of the report document: it reads the case values that the
test put into the fixture (fixture_case.json, written by the test's own dump of the case model)
and lays the document out from the report's rules alone. The test compares the program's report
with the files written here, character for character.

    python3 make_golden.py            # writes report_all.html and report_none.html beside it
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CRLF = "\r\n"
BULLET = "\u2022"
BLANK = "\u00a0"

# The input tree: (text, parent) of nodes 1 to 67.
NODES = [
    ("General inputs", 0),
    ("Inputs related to general constraints applied for all cases", 0),
    ("Inputs related to specific technologies and activities", 0),
    ("Optional Inputs", 0),
    ("Already installed capacity", 1),
    ("Operation time fraction of the Load Duration Curves", 1),
    ("Investment cost", 1),
    ("Stripping cost", 1),
    ("Fixed cost", 1),
    ("Fuel cost", 1),
    ("External costs", 1),
    ("Cost of primary energy form production", 1),
    ("Interest Rate", 1),
    ("Inflation Rate", 1),
    ("Discount Rate", 1),
    ("External cost for operation", 11),
    ("External cost for installation", 11),
    ("External cost for stripping", 11),
    ("External cost for fuel consumption", 11),
    ("Peak demand satisfaction", 2),
    ("Plant facility operation limits", 2),
    ("Limits on energy generation", 2),
    ("Limits on renewable energy potentials", 2),
    ("Primary energy consumption", 2),
    ("Emission limits", 2),
    ("Power generation and consumption balancing", 2),
    ("Corrective factor", 20),
    ("Availability factor", 22),
    ("Renewables potential", 23),
    ("Specific fuel consumption", 24),
    ("Fuel mixes / biofuels share", 24),
    ("Lower and upper fuel bounds", 24),
    ("Pollutant factors of fuels", 25),
    ("Pollutants tolerance", 25),
    ("Demands", 26),
    ("Purchased power", 26),
    ("Transmission losses factor", 26),
    ("Demands for LDCs of electric power", 35),
    ("Demands for LDCs of thermal power", 35),
    ("Demands for other power (diesel engines)", 35),
    ("Demands for other power (otto engines)", 35),
    ("Purchased  power for loads of electric power", 36),
    ("Purchased  power for loads of thermal power", 36),
    ("Surface of installed Solar collectors", 3),
    ("Surface of installed Photovoltaics", 3),
    ("Annual energy production from wind turbines", 3),
    ("Combined Heat and Power technologies", 3),
    ("Primary energy forms production", 3),
    ("Mechanical or thermal desalination", 3),
    ("Annual solar radiation", 44),
    ("Efficiency of solar collectors", 44),
    ("Annual solar radiation", 45),
    ("Efficiency of photovoltaics", 45),
    ("Electric transmission losses in the system", 45),
    ("Coefficient of temperature correction", 45),
    ("Annual factor of wind availability", 46),
    ("Mean coefficient of wind power", 46),
    ("Heat to Power ratio for CHP technologies", 47),
    ("Demand level of the primary energy form", 48),
    ("Energy consumption for mechanical and/or thermal desalination", 49),
    ("Level of fresh water demand", 49),
    ("Share of one technology to satisfaction of specific load level", 4),
    ("Share of Renewable Energy produced in the system", 4),
    ("Percentage of technology to load number and kind of power demand", 62),
    ("Minimum Res share in the planning horizon", 63),
    ("Sustainability indicators (criteria)", 0),
    ("Price of imported energy", 1),
]
REGIONS = ["", "Germany", "Italy", "Serbia", "Albania", "FYROM", "Greece"]
FIXED_TITLES = {
    68: "Total Capacity", 69: "Base Technologies", 70: "Fuels", 71: "Energy Sectors",
    72: "Primary Energy Source Production", 73: "Time Period (years)", 74: "Time Intervals of LDC",
    75: "Electric Table", 76: "Thermal Table", 77: "Other Table",
}


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def num(v):
    """General number text, "." as separator: 15 significant digits, no trailing zeros."""
    v = float(v)
    if v == 0:
        return "0"
    s = "%.15g" % v
    if "e" in s:
        mant, exp = s.split("e")
        e = int(exp)
        return "%sE%s%02d" % (mant, "-" if e < 0 else "+", abs(e))
    return s


class Case:
    def __init__(self, d):
        self.d = d

    def __getattr__(self, name):
        return self.d[name]

    def sparse(self, name, *idx):
        return self.d[name].get(",".join(str(i) for i in idx), 0)


class Report:
    def __init__(self, case, chosen):
        self.c = case
        self.chosen = chosen
        self.out = []
        self.titles = {k + 1: t for k, (t, _) in enumerate(NODES)}
        self.titles.update(FIXED_TITLES)

    def line(self, text):
        self.out.append(text + CRLF)

    # ---- small pieces ----
    def link(self, k, text):
        return '<a href="#C%d">%s</a>' % (k, text)

    def heading(self, k):
        self.line('<H2><A name="C%d">%s</A></H2>' % (k, self.titles[k]))

    def small(self, caption, value):
        self.line("<table border=1 bordercolor=black cellpadding=2 cellspacing=0 width=300>")
        self.line("<col width=250>")
        self.line("<col width=50>")
        self.line("<tr height=17 style='height:12.75pt'>")
        self.line("   <td bgcolor='#ffcc99'>" + caption + "</td>")
        self.line("   <td>" + value + "</td>")
        self.line("</tr>")
        self.line("</table>")

    def table(self, width):
        self.line("<table border=1 bordercolor=black cellpadding=2 cellspacing=0 width=%s>" % width)

    def col(self, w):
        self.line("<col width=%s>" % w)

    def head(self, colour, text):
        self.line("   <td bgcolor='%s'>%s</td>" % (colour, text))

    def left(self, t):
        self.line("   <td align='left'>" + t + "</td>")

    def right(self, t):
        self.line("   <td align='right'>" + t + "</td>")

    def centre(self, t):
        self.line("   <td align='center'>" + t + "</td>")

    def row_by(self, g):
        if g % 2 == 1:
            self.line("<tr bgcolor='#FFFFFF' height=17 style='height:12.75pt'>")
        else:
            self.line("<tr bgcolor='#FFFFEE' height=17 style='height:12.75pt'>")

    def odd(self):
        self.row_by(1)

    def year_header(self, two_row):
        c = self.c
        self.line("<tr bgcolor='#ffcc99' height=17 style='height:12.75pt'>")
        for t in two_row:
            self.line("   <th rowspan=2 >" + t + "</th>")
        self.line("   <th COLSPAN=%d align='center' >Year</th>" % c.YearCount)
        self.line("</tr>")
        self.line("<tr bgcolor='#ffaa99' height=17 style='height:12.75pt'>")
        for y in range(1, c.YearCount + 1):
            self.centre(str(y))
        self.line("</tr>")

    # ---- document ----
    def build(self):
        c = self.c
        # The page's bytes are Windows-1252 (Save as HTML writes them so): the head says so.
        for t in ["<!DOCTYPE html>", "<html>", "<head>",
                  "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">", "<title>",
                  "ZELTAN Report - " + esc(c.CasePath), "</title>", "</head>",
                  "<body>", "<font size='1' face='Arial'> ZELTAN Report </font>", "<hr>"]:
            self.line(t)
        region = "" if c.CaseRegion == -1 else REGIONS[c.CaseRegion]
        header = ""
        for label, blanks, value in [("Case File: ", 15, c.CasePath), ("Region: ", 18, region),
                                     ("Case Description: ", 3, c.CaseDescription),
                                     ("Case Comment: ", 5, c.CaseComments)]:
            # Each piece is one block, its two fonts closed inside it.
            header += ("<pre><font size='1' face='Verdana'> <b> " + label + "</b>"
                       "<font size='1' face='Verdana'>" + " " * blanks + esc(value) + "</font></font></pre>")
        self.out.append(header)
        self.line("<hr>")
        total = self.link(68, " Total Capacity (kW)")
        self.line(total)
        self.line("<p></p>")
        self.line(self.link(73, " Description of Scenario"))
        self.line("<pre>")
        self.line("<ul>")
        for k in [73, 74, 69, 70, 71, 72, 75, 76, 77]:
            self.line(self.link(k, " " + FIXED_TITLES[k]))
        self.line("</ul>")
        self.line("</pre>")
        self.line("<pre>")
        self.line("<ul>")
        self.line(self.toc())
        self.line("</ul>")
        self.line("</pre>")
        self.line(total)
        self.line("<hr>")
        self.s73()
        self.s74()
        self.s69()
        self.s70()
        self.s71()
        self.s72()
        self.s7576(75, "ElectricAssignment", c.GenerationKinds)
        self.s7576(76, "ThermalAssignment", c.HeatDemandKinds)
        self.s77()
        self.chosen_sections()
        self.line("<hr>")
        self.heading(68)
        self.year_item_section(68, c.GamsTechnologyCount, "Technology")
        for t in ["<style type='text/css'>", "h1 {", "padding-top:1px;", "padding-right:1px;",
                  "padding-left:1px;", "mso-ignore:padding;", "color:windowtext;", "font-size:20.0pt;",
                  "font-weight:400;", "font-style:normal;", "text-decoration:none;", "font-family:Times;",
                  "mso-generic-font-family:auto;", "mso-font-charset:0;", "mso-number-format:General;",
                  "text-align:general;", "vertical-align:bottom;", "mso-background-source:auto;",
                  "mso-pattern:auto;", "white-space:nowrap;", "}", "a:link {color: blue; font size=10pt;}",
                  "a:visited {color: purple; font size=10pt;}", "h3 {color: red; font-family:Times}",
                  "ul {color: red; font-family:Arial}", "</style>", "</body>", "</html>"]:
            self.line(t)
        return "".join(self.out)

    def toc(self):
        def node_line(k):
            text, parent = NODES[k - 1]
            inner = "><B>" + text + "</B>" if parent == 0 else ">" + text
            return '<span class="node"><a href="#C%d"%s</a></SPAN>' % (k, inner)

        lines = []

        def walk(k, depth):
            lines.append(" " * (5 * depth) + node_line(k) + "<BR>" + CRLF)
            for child in range(1, len(NODES) + 1):
                if NODES[child - 1][1] == k:
                    walk(child, depth + 1)

        for k in range(1, len(NODES) + 1):
            if NODES[k - 1][1] == 0:
                walk(k, 0)
        return "<pre>" + "".join(lines) + "</pre>"

    # ---- catalogue ----
    def s73(self):
        self.heading(73)
        self.small(self.titles[73], str(self.c.YearCount))

    def s74(self):
        self.heading(74)
        self.small(self.titles[74], str(self.c.IntervalCount))

    def s69(self):
        c = self.c
        self.heading(69)
        self.table(525)
        self.col(345)
        for _ in range(6):
            self.col(30)
        self.line("<tr height=17 style='height:12.75pt'>")
        for colour, text in [("#ffcc99", "Base Technology"), ("#98FB98", "Renewable"), ("#9966FF", "Diesel"),
                             ("#FF6699", "Otto"), ("#0066CC", "Wind"), ("#FFFF99", "Solar"), ("#00FFFF", "PV")]:
            self.head(colour, text)
        self.line("</tr>")
        for i in range(1, c.SelectedTechnologyCount + 1):
            t = c.SelectedTechnologyNumbers[i]
            self.odd()
            self.left(esc(c.SelectedTechnologyNames[i]))
            self.centre(BULLET if c.TechnologyRenewable[t] else BLANK)
            for role in [c.DieselTechnology, c.OttoTechnology, c.WindTechnology, c.SolarTechnology,
                         c.PhotovoltaicTechnology]:
                self.centre(BULLET if t == role else BLANK)
            self.line("</tr>")
        self.line("</table>")

    def s70(self):
        c = self.c
        self.heading(70)
        self.table(525)
        self.col(345)
        self.col(30)
        self.line("<tr height=17 style='height:12.75pt'>")
        self.head("#ffcc99", "Fuel")
        self.head("#98FB98", "Biofuel")
        self.line("</tr>")
        for f in range(1, c.FuelCount + 1):
            self.odd()
            self.left(esc(c.FuelNames[f]))
            self.centre(BULLET if c.FuelIsBiofuel[f] else BLANK)
            self.line("</tr>")
        self.line("</table>")

    def s71(self):
        c = self.c
        self.heading(71)
        self.table(525)
        self.col(345)
        self.col(30)
        self.col(30)
        self.line("<tr height=17 style='height:12.75pt'>")
        self.head("#ffcc99", "Energy sector")
        self.head("#98FB98", "Transport")
        self.head("#9966FF", "Desalination")
        self.line("</tr>")
        for s in range(1, 11):
            self.odd()
            self.left(esc(c.SectorNames[s]) or BLANK)
            self.centre(BULLET if s == c.TransportSector else BLANK)
            self.centre(BULLET if s == c.DesalinationSector else BLANK)
            self.line("</tr>")
        self.line("</table>")

    def s72(self):
        c = self.c
        self.heading(72)
        self.table(710)
        self.col(245)
        self.col(245)
        self.col(60)
        self.col(160)
        self.line("<tr height=17 style='height:12.75pt'>")
        for colour, text in [("#ffcc99", "Source"), ("#98FB98", "Product"), ("#9966FF", "Productivity"),
                             ("#FF6699", "Units")]:
            self.head(colour, text)
        self.line("</tr>")
        products = [""] + [c.FuelNames[f] for f in range(1, c.FuelCount + 1)] + [""] * (18 - c.FuelCount)
        for r in c.PrimaryForms[1:c.PrimaryFormCount + 1]:
            src = esc(c.SourceNames[r["Source"]]) if 0 <= r["Source"] < len(c.SourceNames) else BLANK
            prod = esc(products[r["Product"]]) if 0 <= r["Product"] <= 18 else BLANK
            self.odd()
            self.left(src)
            self.left(prod)
            self.right(num(r["Productivity"]))
            self.left(esc(c.ProductUnits[r["Unit"]]))
            self.line("</tr>")
        self.line("</table>")

    def sector_headers(self):
        c = self.c
        self.line("<tr bgcolor='#ffcc99' height=17 style='height:12.75pt'>")
        self.line("   <th rowspan=2 >Base Technology</th>")
        self.line("   <th COLSPAN=20 align='center' >Energy sector</th>")
        self.line("</tr>")
        self.line("<tr bgcolor='#ffaa99' height=17 style='height:12.75pt'>")
        for s in range(1, 11):
            colour = "#98FB98" if s == c.TransportSector else "#ffaa99"
            self.line("   <td COLSPAN=2 bgcolor='%s' align='center'>%s</td>" % (colour, esc(c.SectorNames[s]) or BLANK))
        self.line("</tr>")

    def s7576(self, k, table, kinds):
        c = self.c
        self.heading(k)
        self.table(1145)
        self.col(245)
        for _ in range(10):
            self.col(60)
            self.col(30)
        self.sector_headers()
        for i in range(1, c.SelectedTechnologyCount + 1):
            t = c.SelectedTechnologyNumbers[i]
            for slot in (1, 2):
                self.odd()
                if slot == 1:
                    self.line("   <td rowspan=2 align='left'>" + esc(c.SelectedTechnologyNames[i]) + "</td>")
                for s in range(1, 11):
                    kind, load = c.d[table].get("%d,%d,%d" % (t, s, slot), [0, 0])
                    if kind > 0:
                        self.left(esc(kinds[kind]))
                        self.centre(str(load))
                    else:
                        self.left(BLANK)
                        self.centre(BLANK)
                self.line("</tr>")
        self.line("</table>")

    def s77(self):
        c = self.c
        self.heading(77)
        self.table(845)
        self.col(245)
        for _ in range(20):
            self.col(30)
        self.sector_headers()
        merged = "   <td COLSPAN=2 align='center'>"
        for i in range(1, c.SelectedTechnologyCount + 1):
            t = c.SelectedTechnologyNumbers[i]
            self.odd()
            self.left(esc(c.SelectedTechnologyNames[i]))
            for s in range(1, 11):
                if t == c.DieselTechnology:
                    self.line(merged + (BULLET if c.SectorHasDiesel[s] else BLANK) + "</td>")
                elif t == c.OttoTechnology:
                    self.line(merged + (BULLET if c.SectorHasOtto[s] else BLANK) + "</td>")
                elif s == c.TransportSector:
                    self.line(merged + BLANK + "</td>")
                else:
                    kind, load = c.OtherAssignment.get("%d,%d" % (t, s), [0, 0])
                    self.centre(str(kind) if kind else BLANK)
                    self.centre(str(load) if load else BLANK)
            self.line("</tr>")
        self.line("</table>")

    def s66(self):
        c = self.c
        self.heading(66)
        caps = ["Fuel resource indicator (kg/kWh)", "Resources to production ratio (no units)",
                "New Job Indicator (number of jobs)", "Capital produced Indicator (\u20ac/kWh)",
                "Added value of energy production (\u20ac/kWh)", "Cost of energy production  (\u20ac/kWh)",
                "Total costs (M\u20ac)", "Energy use per unit of GDP (kWh/\u20ac)",
                "Energy use per capita for the whole time horizon(MWh/capita)",
                "Non imported energy production-security (%)",
                "Renewable energy share in energy and electricity (%)",
                "Non Carbon energy share in energy and electricity (%)", "Emissions of GHG (kTCO2 eq)",
                "CO2  -   Air pollutant emissions from energy systems (kT)",
                "NOx  -   Air pollutant emissions from energy systems (kT)",
                "SOx  -   Air pollutant emissions from energy systems (kT)",
                "CO    -   Air pollutant emissions from energy systems (kT)",
                "UHC  -   Air pollutant emissions from energy systems (kT)",
                "PM    -   Air pollutant emissions from energy systems (kT)",
                "Biofuels share in primary energy supply (%)", "Protected area affected (ha)",
                "Ratio of solid waste generation to units of energy produced (t/MWh)"]
        for n in (1, 2, 3):
            caps.append("Contaminant %d - %s - (kg)" % (n, esc(c.ContaminantName[n])))
        caps.append("Rate of deforestation attributed to energy use (%)")
        self.table(525)
        self.col(345)
        self.col(30)
        self.line("<tr height=17 style='height:12.75pt'>")
        self.head("#ffcc99", "Indicator")
        self.head("#98FB98", "Selected")
        self.line("</tr>")
        for i in range(1, 27):
            self.odd()
            self.left(caps[i - 1])
            self.centre(BULLET if c.IndicatorChosen[i] else BLANK)
            self.line("</tr>")
        self.line("</table>")

    # ---- generic layouts ----
    def generic_start(self, widths, captions):
        self.table(num(sum(widths)))
        for w in widths:
            self.col(num(w))
        self.line("<tr height=17 style='height:12.75pt'>")
        for cap in captions:
            self.line("   <td bgcolor='#ffcc99'>" + cap + "</td>")
        self.line("</tr>")

    def label(self, r):
        c = self.c
        row = c.PrimaryForms[r]
        src = c.SourceNames[row["Source"]] if 0 <= row["Source"] < len(c.SourceNames) else ""
        prod = c.FuelNames[row["Product"]] if 0 <= row["Product"] < len(c.FuelNames) else ""
        return esc(src) + " -->  " + esc(prod)

    def year_item_section(self, k, n, item_caption):
        c = self.c
        Y = c.YearCount
        names, value = {
            68: (lambda r: esc(c.ElementNames[r]), lambda r, y: self.result(r, y)),
            10: (lambda r: esc(c.FuelNames[r]), lambda r, y: num(c.sparse("FuelCosts", 1, r, y))),
            19: (lambda r: esc(c.FuelNames[r]), lambda r, y: num(c.sparse("FuelCosts", 2, r, y))),
            12: (self.label, lambda r, y: num(c.sparse("PrimaryProductionCost", r, y))),
        }.get(k, (None, None))
        kinds = {5: 1, 7: 2, 8: 3, 9: 4, 16: 5, 17: 6, 18: 7}
        rows = []
        if k in kinds:
            rows = [(esc(c.ElementNames[r]), [num(c.sparse("TechYearData", kinds[k], r, y)) for y in range(1, Y + 1)])
                    for r in range(1, n + 1)]
        elif k == 29:
            rows = [(esc(c.ElementNames[j]), [num(c.sparse("TechYearData", 8, j, y)) for y in range(1, Y + 1)])
                    for j in range(1, c.GamsTechnologyCount + 1) if c.ElementRenewable[j]]
        else:
            rows = [(names(r), [value(r, y) for y in range(1, Y + 1)]) for r in range(1, n + 1)]
        self.generic_start([245, 36, 182], [item_caption, "Year", self.titles[k]])
        for name, vals in rows:
            self.line("<tr height=17 style='height:12.75pt'>")
            self.line("<td rowspan='%d'>%s</td>" % (Y, name))
            self.right("1")
            self.right(vals[0] if vals else "")
            self.line("</tr>")
            for t in range(2, Y + 1):
                self.line("<tr height=17 style='height:12.75pt'>")
                self.right(str(t))
                self.right(vals[t - 1])
                self.line("</tr>")
        self.line("</table>")

    def result(self, r, y):
        c = self.c
        if r > c.ResultsRows or y > c.ResultsYears:
            return ""
        return num(c.sparse("ResultsMatrix", r, y))

    def indexed(self, k, values, caption, w2):
        self.generic_start([100, w2], [caption, self.titles[k]])
        for r, v in enumerate(values, 1):
            self.line("<tr height=17 style='height:12.75pt'>")
            self.right(str(r))
            self.right(num(v))
            self.line("</tr>")
        self.line("</table>")

    def labelled(self, k, values, w1, w2):
        c = self.c
        self.generic_start([w1, w2], ["Technology", self.titles[k]])
        for r, v in enumerate(values, 1):
            self.line("<tr height=17 style='height:12.75pt'>")
            self.left(esc(c.ElementNames[r]))
            self.right(num(v))
            self.line("</tr>")
        self.line("</table>")

    # ---- special layouts ----
    def used_fuels(self, j):
        c = self.c
        return [f for f in range(1, c.FuelCount + 1) if "%d,%d" % (j, f) in c.TechnologyFuel]

    def fuel_groups(self, per_row):
        c = self.c
        g = 0
        for j in range(1, c.GamsTechnologyCount + 1):
            used = self.used_fuels(j)
            if not used:
                continue
            g += 1
            for n, f in enumerate(used):
                self.row_by(g)
                if n == 0:
                    self.line("<td rowspan='%d'>%s</td>" % (len(used), esc(c.ElementNames[j])))
                self.left(esc(c.FuelNames[f]))
                per_row(j, f)
                self.line("</tr>")

    def s30(self):
        c = self.c
        self.table(580)
        self.col(245)
        self.col(185)
        self.col(150)
        self.line("<tr height=17 style='height:12.75pt'>")
        for cap in ["Technology", "Fuel", "Fuel Consumption"]:
            self.line("   <td bgcolor='#ffcc99'>" + cap + "</td>")
        self.line("</tr>")
        self.fuel_groups(lambda j, f: self.right(num(c.TechnologyFuel["%d,%d" % (j, f)])))
        self.line("</table>")

    def s31(self):
        c = self.c
        Y = c.YearCount
        self.table(num(430 + 30 * Y))
        self.col(245)
        self.col(185)
        for _ in range(Y):
            self.col(30)
        self.year_header(["Technology", "Fuel"])

        def per_row(j, f):
            for y in range(1, Y + 1):
                self.right(num(c.sparse("FuelMixPercent", f, j, y)))

        self.fuel_groups(per_row)
        self.line("</table>")

    def s32(self):
        c = self.c
        Y = c.YearCount
        self.table(num(430 + 30 * Y))
        self.col(245)
        self.col(185)
        for _ in range(Y):
            self.col(30)
        self.year_header(["Fuel", "Bounds"])
        for f in range(1, c.FuelCount + 1):
            self.row_by(f)
            self.line("<td rowspan='2'>%s</td>" % esc(c.FuelNames[f]))
            self.left("Lower Bound")
            for y in range(1, Y + 1):
                self.right(num(c.sparse("FuelBounds", f, y, 1)))
            self.line("</tr>")
            self.row_by(f)
            self.left("Upper Bound")
            for y in range(1, Y + 1):
                self.right(num(c.sparse("FuelBounds", f, y, 2)))
            self.line("</tr>")
        self.line("</table>")

    def s33(self):
        c = self.c
        self.table(425)
        self.col(245)
        for _ in range(6):
            self.col(30)
        self.line("<tr bgcolor='#ffcc99' height=17 style='height:12.75pt'>")
        self.line("   <th rowspan=2 >Fuel</th>")
        self.line("   <th COLSPAN=6 align='center' >Pollutant</th>")
        self.line("</tr>")
        self.line("<tr bgcolor='#ffaa99' height=17 style='height:12.75pt'>")
        for p in range(1, 7):
            self.centre(esc(c.PollutantNames[p]))
        self.line("</tr>")
        for f in range(1, c.FuelCount + 1):
            self.row_by(f)
            self.line("<td>" + esc(c.FuelNames[f]) + "</td>")
            for p in range(1, 7):
                self.left(num(c.sparse("PollutantFactors", f, p)))
            self.line("</tr>")
        self.line("</table>")

    def s34(self):
        c = self.c
        Y = c.YearCount
        self.table(num(245 + 30 * Y))
        self.col(245)
        for _ in range(Y):
            self.col(30)
        self.year_header(["Pollutant"])
        for p in range(1, 7):
            self.row_by(p)
            self.line("<td>" + esc(c.PollutantNames[p]) + "</td>")
            for y in range(1, Y + 1):
                self.left(num(c.sparse("PollutantTolerance", p, y)))
            self.line("</tr>")
        self.line("</table>")

    def interval_table(self, cell):
        c = self.c
        Y = c.YearCount
        self.table(num(150 + 30 * Y))
        self.col(150)
        for _ in range(Y):
            self.col(30)
        self.year_header(["Time Interval"])
        for i in range(1, c.IntervalCount + 1):
            self.row_by(i)
            self.line("<td align='center'>%d</td>" % i)
            for y in range(1, Y + 1):
                self.left(num(cell(y, i)))
            self.line("</tr>")
        self.line("</table>")

    def demand(self, kind):
        c = self.c
        table = c.ElectricAssignment if kind in (1, 3) else c.ThermalAssignment
        techs = c.SelectedTechnologyNumbers[1:c.SelectedTechnologyCount + 1]

        def matches(load, s):
            return any(table.get("%d,%d,%d" % (t, s, slot), [0, 0])[1] == load
                       for t in techs for slot in (1, 2))

        for load in range(1, 11):
            sectors = [s for s in range(1, 11) if matches(load, s)]
            for s in sectors:
                self.line("<h4> Load: %d --- --- Energy Sector: %s</h4>" % (load, esc(c.SectorNames[s])))
                self.interval_table(lambda y, i: c.sparse("DemandLDC", kind, load, s, y, i))

    def other_demand(self, kind):
        c = self.c
        role = c.DieselTechnology if kind == 1 else c.OttoTechnology
        if not c.TechnologySelected[role]:
            return
        has = c.SectorHasDiesel if kind == 1 else c.SectorHasOtto
        for s in range(1, 11):
            if has[s]:
                self.line("<h4> Energy Sector: %s</h4>" % esc(c.SectorNames[s]))
                self.interval_table(lambda y, i: c.sparse("OtherDemand", kind, s, y, i))

    def s59(self):
        c = self.c
        Y = c.YearCount
        for r in range(1, c.PrimaryFormCount + 1):
            self.line("<h4>" + self.label(r) + "</h4>")
            self.table(num(30 * Y))
            for _ in range(Y):
                self.col(30)
            self.year_header([])
            self.odd()
            for y in range(1, Y + 1):
                self.left(num(c.sparse("PrimaryDemandLevel", r, y)))
            self.line("</tr>")
            self.line("</table>")

    def s37(self):
        c = self.c

        def in_use(table, load):
            n = 0
            for t in range(1, 21):
                if not c.TechnologySelected[t]:
                    continue
                for s in range(1, 11):
                    for slot in (1, 2):
                        if table.get("%d,%d,%d" % (t, s, slot), [0, 0])[1] == load:
                            n += 1
            return n >= 2

        self.table(330)
        self.col(150)
        self.col(90)
        self.col(90)
        self.line("<tr bgcolor='#ffcc99' height=17 style='height:12.75pt'>")
        self.line("   <th rowspan=2 >Load</th>")
        self.line("   <th COLSPAN=2 align='center' >Power Demand</th>")
        self.line("</tr>")
        self.line("<tr bgcolor='#ffaa99' height=17 style='height:12.75pt'>")
        self.centre("Electric")
        self.centre("Thermal")
        self.line("</tr>")
        for load in range(1, 11):
            self.odd()
            self.line("<td align='center'>%d</td>" % load)
            e = num(c.sparse("TransmissionLosses", load, 1)) if in_use(c.ElectricAssignment, load) else BLANK
            t = num(c.sparse("TransmissionLosses", load, 2)) if in_use(c.ThermalAssignment, load) else BLANK
            self.right(e)
            self.right(t)
            self.line("</tr>")
        self.line("</table>")

    # ---- chosen sections ----
    def chosen_sections(self):
        c = self.c
        ch = self.chosen
        T = self.titles

        def year_item(k, n, cap):
            if k in ch:
                self.heading(k)
                self.year_item_section(k, n, cap)

        def small(k, cap, v):
            if k in ch:
                self.heading(k)
                self.small(cap, num(v))

        def indexed(k, vals, cap, w2):
            if k in ch:
                self.heading(k)
                self.indexed(k, vals, cap, w2)

        def special(k, fn):
            if k in ch:
                self.heading(k)
                fn()

        Y, I, J = c.YearCount, c.IntervalCount, c.GamsTechnologyCount
        year_item(5, J, "Technology")
        indexed(6, c.OperationTimeFraction[1:I + 1], "Time interval", 380)
        year_item(7, J, "Technology")
        for k in (8, 9):
            year_item(k, J, "Technology")
        year_item(10, c.FuelCount, "Fuel")
        for k in (16, 17, 18):
            year_item(k, J, "Technology")
        year_item(19, c.FuelCount, "Fuel")
        year_item(12, c.PrimaryFormCount, "Source --> Product")
        small(13, T[13], c.InterestRate)
        small(14, T[14], c.InflationRate)
        small(15, T[15], c.DiscountRate)

        def s67():
            self.small("Electricity", num(c.ImportedElectricityPrice))
            self.line("<P>")
            self.small("Thermal Energy", num(c.ImportedThermalPrice))

        special(67, s67)
        small(27, "Corrective factor", c.CorrectiveFactor)
        if 28 in ch:
            self.heading(28)
            self.labelled(28, c.AvailabilityFactor[1:J + 1], 100, 380)
        year_item(29, c.RenewableElementCount, "Technology")
        special(30, self.s30)
        special(31, self.s31)
        special(32, self.s32)
        special(33, self.s33)
        special(34, self.s34)
        special(38, lambda: self.demand(1))
        special(39, lambda: self.demand(2))
        special(40, lambda: self.other_demand(1))
        special(41, lambda: self.other_demand(2))
        special(42, lambda: self.demand(3))
        special(43, lambda: self.demand(4))
        special(37, self.s37)
        small(50, "Annual solar radiation", c.AnnualSolarRadiation)
        small(51, "Efficiency of solar collectors", c.SolarCollectorEfficiency)
        small(52, "Annual solar radiation", c.AnnualSolarRadiation)
        small(53, "Efficiency of photovoltaics", c.PhotovoltaicEfficiency)
        small(54, T[54], c.PVTransmissionLosses)
        small(55, T[55], c.TemperatureCorrection)
        indexed(56, c.WindAvailability[1:Y + 1], "Year", 230)
        indexed(57, c.WindPowerCoefficient[1:Y + 1], "Year", 230)
        indexed(58, c.HeatToPowerRatio[1:I + 1], "Time Interval", 290)
        special(59, self.s59)

        def s60():
            self.small("Mechanical <> Electric", num(c.DesalinationConsumption[1]))
            self.line("<p> </p>")
            self.small("Mechanical <> Thermal", num(c.DesalinationConsumption[2]))
            self.line("<p> </p>")
            self.small("Thermal <> Thermal", num(c.DesalinationConsumption[3]))

        special(60, s60)
        indexed(61, c.FreshWaterDemand[1:Y + 1], "Year", 230)
        if 64 in ch:
            self.heading(64)
            self.labelled(64, c.TechnologyPercentage[1:J + 1], 350, 230)
        indexed(65, c.MinResShare[1:Y + 1], "Year", 230)
        if 66 in ch:
            self.s66()


def main():
    with open(os.path.join(HERE, "fixture_case.json"), encoding="utf-8") as f:
        case = Case(json.load(f))
    outputs = {"report_all.html": set(range(1, 78)), "report_none.html": set()}
    for name, chosen in outputs.items():
        text = Report(case, chosen).build()
        with open(os.path.join(HERE, name), "w", encoding="utf-8", newline="") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
