#!/usr/bin/env python3
"""Writes Tagwright's label stock catalogue from the template files of Debian's glabels-data.

    scripts/make-stock-catalogue.py [--templates DIR] [--out FILE] [--package-version VERSION]

DIR defaults to /usr/share/libglabels-3.0/templates, FILE to resources/stock/catalogue.tsv
beside this script's folder, and VERSION to what dpkg-query says of glabels-data. The output
depends only on the template files and VERSION, so running this again on the same data gives
the same bytes as the committed catalogue (the stock tests check that).

The catalogue has two tables, each led by its line of column names: the papers of
paper-sizes.xml, then one product a line, sorted by brand and part. Every length is exact, in
twips (1/1440 inch): a whole number or a fraction N/D in lowest terms. A clone (`equiv`) gets
its original's geometry and description, and names the original in its `stock` column.
"""
import argparse
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal
from fractions import Fraction

TWIPS_PER = {
    "pt": Fraction(20),
    "in": Fraction(1440),
    "pc": Fraction(240),
    "mm": Fraction(1440 * 10, 254),
    "cm": Fraction(1440 * 100, 254),
}
LENGTH = re.compile(r"^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)?\s*(pt|in|pc|mm|cm)?\s*$")
SHAPES = {"Label-rectangle": "rectangle", "Label-round": "round", "Label-ellipse": "ellipse", "Label-cd": "cd"}

NOTICE = """\
The template database is distributed under this notice (glabels-3.0.dtd of the same package):

  Copyright (c) 2001-2009 Jim Evins

  Permission is hereby granted, free of charge, to any person
  obtaining a copy of this software and associated documentation
  files (the "Software"), to deal in the Software without
  restriction, including without limitation the rights to use,
  copy, modify, merge, publish, distribute, sublicense, and/or sell
  copies of the Software, and to permit persons to whom the
  Software is furnished to do so, subject to the following
  conditions:

  The above copyright notice and this permission notice shall be
  included in all copies or substantial portions of the Software.

  THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND,
  EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES
  OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND
  NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT
  HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY,
  WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING
  FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR
  OTHER DEALINGS IN THE SOFTWARE."""

COLUMNS = """\
Lengths are twips (1/1440 inch), exact: a whole number or a fraction N/D.
Papers, one a line: id (as templates name it), name, width, height.
Products, one a line:
  brand, part, description  a clone has its original's description
  paper                     the paper's id; empty where the template gives only its size
  paper_width, paper_height
  shape                     rectangle, round, ellipse or cd
  width, height             the label's; a round label's or a cd's diameter unless clipped
  radius                    a rectangle's corner radius; a round label's or a cd's outer radius
  hole                      a cd's hole radius
  layouts                   "nx ny x0 y0 dx dy", more than one separated by ";": nx by ny
                            labels, the first at x0, y0 from the paper's top left corner,
                            dx and dy apart
  stock                     the part whose geometry this is: products of one brand with the
                            same stock are the same stock"""

PAPER_HEADER = ["paper", "name", "width", "height"]
PRODUCT_HEADER = ["brand", "part", "description", "paper", "paper_width", "paper_height", "shape",
                  "width", "height", "radius", "hole", "layouts", "stock"]


class Warnings:
    """Oddities of the data, told on standard error; the catalogue is written all the same."""

    def __init__(self):
        self.count = 0

    def __call__(self, where, text):
        self.count += 1
        print(f"make-stock-catalogue: {where}: {text}", file=sys.stderr)


warn = Warnings()


def local(tag):
    """The element's name without its XML namespace: some files declare one, most do not."""
    return tag.rsplit("}", 1)[-1]


def twips(text, where, default="0"):
    """An exact length in twips. A bare number is in points. A value without a number (empty,
    or a unit alone) is 0, as the data uses it, and told."""
    if text is None:
        text = default
    m = LENGTH.match(text)
    if not m:
        raise ValueError(f"{where}: {text!r} is no length")
    number, unit = m.group(1), m.group(2) or "pt"
    if number is None:
        warn(where, f"{text!r} has no number: taken as 0")
        return Fraction(0)
    return Fraction(Decimal(number)) * TWIPS_PER[unit]


def fmt(value):
    return str(value.numerator) if value.denominator == 1 else f"{value.numerator}/{value.denominator}"


def count(text, where):
    if text is None or not re.fullmatch(r"\d+", text.strip()):
        raise ValueError(f"{where}: {text!r} is no count")
    return int(text)


def one_line(text):
    return " ".join((text or "").split())


def natural(text):
    """Sorts "L7160" before "L71600" and "2" before "10"."""
    return [(0, int(p), "") if p.isdigit() else (1, 0, p) for p in re.split(r"(\d+)", text.casefold()) if p]


def read_papers(path):
    papers = {}
    for e in ET.parse(path).getroot().iter():
        if local(e.tag) != "Paper-size":
            continue
        where = f"{os.path.basename(path)}: {e.get('id')}"
        papers[e.get("id")] = (one_line(e.get("name") or e.get("_name") or e.get("id")),
                               twips(e.get("width"), where), twips(e.get("height"), where))
    return papers


def read_label(template, where):
    labels = [c for c in template if local(c.tag).startswith("Label-")]
    if not labels:
        raise ValueError(f"{where}: no label")
    if len(labels) > 1:
        warn(where, f"{len(labels)} labels: the first is taken")
    label = labels[0]
    kind = local(label.tag)
    if kind not in SHAPES:
        raise ValueError(f"{where}: unknown label {kind}")
    shape = SHAPES[kind]
    radius = hole = Fraction(0)
    if shape in ("rectangle", "ellipse"):
        width, height = twips(label.get("width"), where), twips(label.get("height"), where)
        if shape == "rectangle":
            radius = twips(label.get("round"), where)
    else:
        radius = twips(label.get("radius"), where)
        width = height = 2 * radius
        if shape == "cd":
            hole = twips(label.get("hole"), where)
            # A business-card cd is clipped to the width and height it gives.
            if label.get("width") is not None:
                width = twips(label.get("width"), where)
            if label.get("height") is not None:
                height = twips(label.get("height"), where)
    layouts = []
    for layout in label:
        if local(layout.tag) != "Layout":
            continue
        layouts.append((count(layout.get("nx"), where), count(layout.get("ny"), where),
                        *(twips(layout.get(a), where) for a in ("x0", "y0", "dx", "dy"))))
    if not layouts:
        raise ValueError(f"{where}: no layout")
    if width <= 0 or height <= 0:
        warn(where, "a label without size")
    return shape, width, height, radius, hole, layouts


def read_templates(folder, papers):
    """Every template of the *-templates.xml files, keyed by (brand, part), in file order."""
    templates = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith("-templates.xml"):
            continue
        for t in ET.parse(os.path.join(folder, name)).getroot().iter():
            if local(t.tag) != "Template":
                continue
            brand, part = one_line(t.get("brand")), one_line(t.get("part"))
            where = f"{name}: {brand} {part}"
            key = (brand, part)
            if key in templates:
                warn(where, "defined again: the first is kept")
                continue
            entry = {"brand": brand, "part": part, "where": where, "equiv": t.get("equiv"),
                     "description": one_line(t.get("description") or t.get("_description"))}
            if entry["equiv"] is None:
                size = t.get("size")
                if size in papers:
                    entry["paper"] = (size, papers[size][1], papers[size][2])
                elif t.get("width") is not None and t.get("height") is not None:
                    entry["paper"] = ("", twips(t.get("width"), where), twips(t.get("height"), where))
                else:
                    raise ValueError(f"{where}: paper {size!r} is neither known nor given by its size")
                entry["label"] = read_label(t, where)
            templates[key] = entry
    return templates


def resolve(templates, key, seen=()):
    """The template whose geometry a product has: itself, or the end of its chain of clones."""
    entry = templates[key]
    if entry["equiv"] is None:
        return entry
    target = (key[0], entry["equiv"])
    if target not in templates or target in seen:
        raise ValueError(f"{entry['where']}: equiv {entry['equiv']!r} names no template of {key[0]}")
    return resolve(templates, target, seen + (key,))


def product_line(entry, origin):
    paper, paper_width, paper_height = origin["paper"]
    shape, width, height, radius, hole, layouts = origin["label"]
    layout_text = ";".join(" ".join([str(nx), str(ny)] + [fmt(v) for v in rest]) for nx, ny, *rest in layouts)
    return [entry["brand"], entry["part"], entry["description"] or origin["description"], paper,
            fmt(paper_width), fmt(paper_height), shape, fmt(width), fmt(height), fmt(radius),
            fmt(hole) if shape == "cd" else "", layout_text, origin["part"]]


def package_version():
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", "glabels-data"],
                             capture_output=True, text=True, check=True)
        return out.stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--templates", default="/usr/share/libglabels-3.0/templates")
    parser.add_argument("--out", default=os.path.join(here, "..", "resources", "stock", "catalogue.tsv"))
    parser.add_argument("--package-version", default=None)
    args = parser.parse_args()
    version = args.package_version or package_version()

    papers = read_papers(os.path.join(args.templates, "paper-sizes.xml"))
    templates = read_templates(args.templates, papers)
    products = [product_line(entry, resolve(templates, key)) for key, entry in templates.items()]
    products.sort(key=lambda p: (p[0].casefold(), natural(p[1]), p[0], p[1]))

    lines = ["Tagwright label stock: the papers and products of the template files of glabels-data "
             f"{version},", "made by scripts/make-stock-catalogue.py; remade by that script, never edited by hand.",
             ""] + NOTICE.split("\n") + [""] + COLUMNS.split("\n")
    out = ["#" + (" " + line if line else "") for line in lines]
    out.append("\t".join(PAPER_HEADER))
    for paper_id, (name, width, height) in papers.items():
        out.append("\t".join([paper_id, name, fmt(width), fmt(height)]))
    out.append("\t".join(PRODUCT_HEADER))
    out.extend("\t".join(p) for p in products)

    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")
    brands = len({p[0] for p in products})
    print(f"{args.out}: {len(papers)} papers, {len(products)} products of {brands} brands"
          + (f", {warn.count} warnings" if warn.count else ""))


if __name__ == "__main__":
    main()
