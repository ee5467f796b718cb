#!/usr/bin/env python3
"""Reads an .xlsx workbook with openpyxl and prints what the tests check as JSON: per sheet the
cells (value and type, bold, fill colour, borders, alignment, number format), the merged ranges, the column
widths, the page set-up and the charts with their titles and data references."""
import json
import sys

import openpyxl


def rich_text(title):
    """The plain text of a chart or axis title, or None."""
    if title is None or title.tx is None or title.tx.rich is None:
        return None
    parts = []
    for p in title.tx.rich.p:
        for r in (p.r or []):
            parts.append(r.t)
    return "".join(parts)


def colour(fill):
    if fill is None or fill.fill_type is None:
        return None
    rgb = fill.fgColor.rgb if fill.fgColor is not None else None
    return rgb[-6:].upper() if isinstance(rgb, str) else None


def side(s):
    return s.style if s is not None else None


def dump(path):
    wb = openpyxl.load_workbook(path)
    out = {"sheets": []}
    for ws in wb.worksheets:
        sheet = {"name": ws.title, "cells": {}, "merges": sorted(str(r) for r in ws.merged_cells.ranges),
                 "widths": {}, "charts": []}
        for row in ws.iter_rows():
            for c in row:
                if c.value is None and not c.has_style:
                    continue
                cell = {"value": c.value, "type": type(c.value).__name__,
                        "bold": bool(c.font.b), "fill": colour(c.fill),
                        "border": [side(c.border.left), side(c.border.top), side(c.border.right),
                                   side(c.border.bottom)],
                        "diagonal": bool(c.border.diagonalUp or c.border.diagonalDown),
                        "h": c.alignment.horizontal, "v": c.alignment.vertical,
                        "format": c.number_format}
                sheet["cells"][c.coordinate] = cell
        for key, dim in ws.column_dimensions.items():
            if dim.customWidth or dim.width:
                sheet["widths"][key] = dim.width
        ps = ws.page_setup
        sheet["page"] = {"orientation": ps.orientation, "paper": ps.paperSize,
                         "left": ws.page_margins.left, "right": ws.page_margins.right,
                         "print_area": ws.print_area}
        for ch in getattr(ws, "_charts", []):
            entry = {"type": ch.tagname, "bar_dir": getattr(ch, "barDir", None),
                     "title": rich_text(ch.title),
                     "x_title": rich_text(ch.x_axis.title) if ch.x_axis is not None else None,
                     "y_title": rich_text(ch.y_axis.title) if ch.y_axis is not None else None,
                     "x_orientation": ch.x_axis.scaling.orientation if ch.x_axis is not None else None,
                     "y_crosses": ch.y_axis.crosses if ch.y_axis is not None else None,
                     "series": []}
            for s in ch.series:
                entry["series"].append({
                    "values": s.val.numRef.f if s.val is not None and s.val.numRef is not None else None,
                    "categories": (s.cat.strRef.f if s.cat is not None and s.cat.strRef is not None else
                                   s.cat.numRef.f if s.cat is not None and s.cat.numRef is not None else None),
                })
            sheet["charts"].append(entry)
        out["sheets"].append(sheet)
    return out


if __name__ == "__main__":
    json.dump(dump(sys.argv[1]), sys.stdout, default=str)
