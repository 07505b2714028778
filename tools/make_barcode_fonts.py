#!/usr/bin/python3
"""Builds Quillmark's two barcode fonts from the bar-pattern tables.

    make_barcode_fonts.py --out DIR

writes DIR/EAN13.ttf (family "Code EAN13") and DIR/CODE128-MOD.ttf (family "Code 128").
The output depends only on this script, barcode_patterns.py and the OCR-B font of Debian's
fonts-ocr-b package, whose digits become the figures under EAN bars; running it twice
gives the same bytes.

Design (font units, 2000 per em):
- Every bar and space edge and every advance is a whole number of modules, so glyphs set
  side by side join into one exact symbol at any size.
- EAN: module 70 units (0.035 em). An EAN-13 with its quiet zones is 113 modules, 3.955 em:
  at 72 pt that is 396 print units, inside the 425 of the widest label class, and at 70 pt
  on a 96 dpi screen 369 pixels, inside the 420-pixel barcode area.
- Code 128: module 33 units (0.0165 em). The longest code that the label grid does not
  measure (24 letters at 36 pt: 299 modules plus two quiet zones of 10) is 263 print units,
  inside its 270-unit label.
- Line spacing 1.1 em in both fonts (ascent 0.9, descent 0.2), so a 40 pt line is about
  60 print units high. Bars start 0.15 em below the top of the line, so that a label's
  title, which ends just where the barcode line begins, never touches them. EAN figures end 0.15 em below the baseline, so that a symbol drawn
  5 pixels below the top of an image fitted to its line height keeps its figures whole.
- The EAN space is 3 modules: an exported image puts two blanks before an EAN-13 at 70 pt
  and four before an EAN-8 at its fitted 88 pt, which then sit near the middle of the
  420-pixel image with both quiet zones inside it.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from fontTools.fontBuilder import FontBuilder  # noqa: E402
from fontTools.pens.cu2quPen import Cu2QuPen  # noqa: E402
from fontTools.pens.reverseContourPen import ReverseContourPen  # noqa: E402
from fontTools.pens.transformPen import TransformPen  # noqa: E402
from fontTools.pens.ttGlyphPen import TTGlyphPen  # noqa: E402
from fontTools.ttLib import TTFont, newTable  # noqa: E402

import barcode_patterns as P  # noqa: E402

UPM = 2000
ASCENT = 1800
DESCENT = 400
VERSION = "1.000"
# Fixed timestamps keep the output reproducible (seconds since 1904-01-01).
TIMESTAMP = 3_849_379_200  # 2025-12-24
OCRB_PATH = "/usr/share/fonts/opentype/ocr-b/OCRB.otf"

EAN_MODULE = 70
EAN_BAR_TOP = 1500                # 0.15 em below the line top: room for the title above
EAN_DATA_BAR_BOTTOM = 350
EAN_GUARD_BAR_BOTTOM = 0          # guard bars reach 5 modules below the data bars
EAN_FIGURE_SCALE = 0.70           # OCR-B digits are 787 units tall: figures of ~550
EAN_FIGURE_BASELINE = -290        # figures end 0.15 em below the baseline
EAN_SPACE = 3                     # modules: the blanks that centre a symbol in an image
EAN13_QUIET_LEFT = 11             # modules left of the start guard, leading digit inside
EAN8_QUIET_LEFT = 7
EAN_QUIET_RIGHT = 7

C128_MODULE = 33
C128_BAR_TOP = 1500
C128_BAR_BOTTOM = 100
C128_QUIET = 10


def rect(pen, x0, y0, x1, y1):
    # Clockwise, as TrueType wants outer contours.
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()


def draw_widths(pen, widths, x_modules, module, bar_first, bottom, top):
    """Draws a width string starting at module x_modules; returns the module after it."""
    x = x_modules
    bar = bar_first
    for w in map(int, widths):
        if bar:
            rect(pen, x * module, bottom, (x + w) * module, top)
        x += w
        bar = not bar
    return x


class Figures:
    """Digits taken from OCR-B, scaled and placed under EAN bars."""

    def __init__(self, path):
        self.font = TTFont(path)
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        # OCR-B is monospaced: centring on the advance keeps every figure on one grid.
        self.advance = self.glyphs[self.cmap[ord("0")]].width

    def draw(self, pen, digit, centre_x):
        s = EAN_FIGURE_SCALE
        dx = centre_x - self.advance * s / 2
        # CFF outlines are cubic and counter-clockwise; TrueType wants quadratic, clockwise.
        tt = ReverseContourPen(pen)
        quad = Cu2QuPen(tt, max_err=1.0, reverse_direction=False)
        placed = TransformPen(quad, (s, 0, 0, s, dx, EAN_FIGURE_BASELINE))
        self.glyphs[self.cmap[ord(str(digit))]].draw(placed)


def build_font(path, family, psname, glyphs, cmap, description):
    """glyphs: ordered {name: (advance, draw(pen) or None)}."""
    order = [".notdef"] + [g for g in glyphs if g != ".notdef"]
    fb = FontBuilder(UPM, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)

    outlines = {}
    metrics = {}
    for name in order:
        advance, draw = glyphs.get(name, (0, None))
        pen = TTGlyphPen(None)
        if draw is not None:
            draw(pen)
        outlines[name] = pen.glyph()
        metrics[name] = (advance, 0)
    fb.setupGlyf(outlines)
    for name in order:
        g = fb.font["glyf"][name]
        g.recalcBounds(fb.font["glyf"])
        metrics[name] = (metrics[name][0], getattr(g, "xMin", 0))
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    fb.setupHead(unitsPerEm=UPM, created=TIMESTAMP, modified=TIMESTAMP,
                 fontRevision=float(VERSION))
    advances = [a for a, _ in metrics.values() if a > 0]
    fb.setupOS2(
        version=4,
        xAvgCharWidth=round(sum(advances) / len(advances)),
        usWeightClass=400,
        usWidthClass=5,
        fsType=0,
        achVendID="QMRK",
        fsSelection=(1 << 6) | (1 << 7),  # REGULAR, USE_TYPO_METRICS
        sTypoAscender=ASCENT,
        sTypoDescender=-DESCENT,
        sTypoLineGap=0,
        usWinAscent=ASCENT,
        usWinDescent=DESCENT,
        ulUnicodeRange1=(1 << 0) | (1 << 1),  # Basic Latin, Latin-1 Supplement
        ulCodePageRange1=1,                 # Latin 1
        sxHeight=0,
        sCapHeight=EAN_BAR_TOP,
        usDefaultChar=0,
        usBreakChar=32,
        usMaxContext=0,
    )
    fb.setupNameTable({
        "copyright": "Quillmark barcode font. Figures derived from OCR-B (public domain).",
        "familyName": family,
        "styleName": "Regular",
        "uniqueFontIdentifier": f"Quillmark:{psname}:{VERSION}",
        "fullName": family,
        "version": f"Version {VERSION}",
        "psName": psname,
        "description": description,
        "licenseDescription": "Free to use, copy, modify and distribute, with or without changes.",
    })
    fb.setupPost(isFixedPitch=0, keepGlyphNames=True)
    fb.setupMaxp()
    gasp = newTable("gasp")
    gasp.version = 1
    gasp.gaspRange = {0xFFFF: 0x000A}  # no grid-fitting, smooth at every size
    fb.font["gasp"] = gasp
    fb.font.save(path, reorderTables=True)


def ean_font(path, figures):
    m = EAN_MODULE
    glyphs = {".notdef": (7 * m, None), "space": (EAN_SPACE * m, None)}
    cmap = {32: "space"}

    def data_glyph(widths, digit, bar_first):
        def draw(pen):
            draw_widths(pen, widths, 0, m, bar_first, EAN_DATA_BAR_BOTTOM, EAN_BAR_TOP)
            figures.draw(pen, digit, 3.5 * m)
        return (7 * m, draw)

    def guard_glyph(quiet_before, guard, bar_first, quiet_after, digit=None):
        def draw(pen):
            draw_widths(pen, guard, quiet_before, m, bar_first,
                        EAN_GUARD_BAR_BOTTOM, EAN_BAR_TOP)
            if digit is not None:
                figures.draw(pen, digit, (quiet_before / 2) * m)
        return ((quiet_before + len(guard) + quiet_after) * m, draw)

    for d in range(10):
        # Leading digit of an EAN-13: the digit in the left quiet zone, then the start guard.
        name = f"lead{d}"
        glyphs[name] = guard_glyph(EAN13_QUIET_LEFT, P.EAN_NORMAL_GUARD, True, 0, digit=d)
        cmap[ord("0") + d] = name
        for letter, table, bar_first in (("A", P.EAN_SET_A, False), ("K", P.EAN_SET_B, False),
                                         ("a", P.EAN_SET_C, True)):
            code = ord(letter) + d
            name = f"{'set' + {'A': 'A', 'K': 'B', 'a': 'C'}[letter]}{d}"
            glyphs[name] = data_glyph(table[d], d, bar_first)
            cmap[code] = name
    glyphs["start8"] = guard_glyph(EAN8_QUIET_LEFT, P.EAN_NORMAL_GUARD, True, 0)
    cmap[ord(":")] = "start8"
    glyphs["centre"] = guard_glyph(0, P.EAN_CENTRE_GUARD, False, 0)
    cmap[ord("*")] = "centre"
    glyphs["end"] = guard_glyph(0, P.EAN_NORMAL_GUARD, True, EAN_QUIET_RIGHT)
    cmap[ord("+")] = "end"
    build_font(path, "Code EAN13", "CodeEAN13", glyphs, cmap,
               "EAN-13 and EAN-8 symbols: digit glyphs in number sets A, B and C, guards, "
               "quiet zones and figures.")


def code128_font(path):
    m = C128_MODULE
    glyphs = {".notdef": (11 * m, None)}
    cmap = {}
    for value, widths in enumerate(P.CODE128):
        before = C128_QUIET if value in P.CODE128_START_VALUES else 0
        after = C128_QUIET if value == P.CODE128_STOP_VALUE else 0
        width = sum(map(int, widths))

        def draw(pen, widths=widths, before=before):
            draw_widths(pen, widths, before, m, True, C128_BAR_BOTTOM, C128_BAR_TOP)
        name = f"value{value:03d}"
        glyphs[name] = ((before + width + after) * m, draw)
        cmap[value + 32 if value < 95 else value + 105] = name
    build_font(path, "Code 128", "Code128", glyphs, cmap,
               "Code 128 symbol characters: character 32 to 126 draws value 0 to 94, "
               "200 to 211 draws 95 to 106; start characters carry the leading quiet zone "
               "and the stop character the trailing one.")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="folder to write the fonts into")
    parser.add_argument("--ocrb", default=OCRB_PATH, help="OCR-B font for the EAN figures")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    ean_font(os.path.join(args.out, "EAN13.ttf"), Figures(args.ocrb))
    code128_font(os.path.join(args.out, "CODE128-MOD.ttf"))


if __name__ == "__main__":
    main()
