#!/usr/bin/python3
"""Build Marendo's embedded fonts resources/font/fn.ttf and resources/font/fb.ttf.

Both files form one family, "vtfont" (fn = Regular 400, fb = Bold 700):

  * base: Noto Sans Arabic (Regular / Bold) from Debian's fonts-noto-core,
    kept whole so that its GSUB/GPOS shaping (init/medi/fina/isol, lam-alef
    ligatures, mark positioning) stays exactly as it is;
  * merged in: the Latin part of Noto Sans (Regular / Bold) - Basic Latin,
    Latin-1, Latin Extended-A/B/Additional, combining marks, punctuation,
    currency, arrows and a few symbols - subset with fontTools, which keeps
    its kerning, ligatures and mark positioning for the kept glyphs;
  * the two are joined with fontTools' merger, which re-indexes both fonts'
    lookups, features and mark filtering sets (FontForge's mergeFonts was
    tried first: it lost Latin mark-to-base positioning and some kerning);
  * Bold only: five icon glyphs at U+E000..U+E004, drawn with FontForge from
    the SVG outlines in tools/fonts/icons/ and scaled to cap height.

Both fonts are unhinted (their hinting programs cannot be combined); the gasp
table asks for smooth rendering at every size.

Both sources are under the SIL Open Font License 1.1; see resources/font/OFL.txt.
Run through tools/make-fonts.sh, which installs what this needs.

Usage: make_fonts.py OUTPUT_DIR
"""

import os
import sys
import tempfile
import textwrap

import fontforge
from fontTools import subset
from fontTools.merge import Merger
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.scaleUpem import scale_upem

NOTO_DIR = os.environ.get("NOTO_DIR", "/usr/share/fonts/truetype/noto")
HERE = os.path.dirname(os.path.abspath(__file__))
ICON_DIR = os.path.join(HERE, "icons")

FAMILY = "vtfont"
VERSION = "1.000"
# Fixed timestamp (2024-01-01T00:00:00Z, seconds since 1904-01-01) so that
# rebuilding gives byte-identical files.
FIXED_TIME = 3786912000

# Vertical metrics shared by both weights (units per em = 1000).  Latin alone
# would need 1069/293; Arabic descenders (e.g. U+0695, U+06D0) reach about
# -550, so the descent is deeper than Noto Sans's.  Line height = 1.5 em.
ASCENT = 1069
DESCENT = 431

WEIGHTS = {
    # out name: (style, weight class, Latin source, Arabic source)
    "fn.ttf": ("Regular", 400, "NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf"),
    "fb.ttf": ("Bold", 700, "NotoSans-Bold.ttf", "NotoSansArabic-Bold.ttf"),
}

# Code points taken from Noto Sans (only those it actually has are kept).
LATIN_RANGES = [
    (0x0020, 0x007E),  # Basic Latin
    (0x00A0, 0x00FF),  # Latin-1 Supplement
    (0x0100, 0x017F),  # Latin Extended-A
    (0x0180, 0x024F),  # Latin Extended-B (Romanian s/t comma, etc.)
    (0x0250, 0x02AF),  # IPA extensions (Azerbaijani schwa, African letters)
    (0x02B0, 0x02FF),  # Spacing modifier letters
    (0x0300, 0x036F),  # Combining diacritical marks
    (0x1E00, 0x1EFF),  # Latin Extended Additional
    (0x2000, 0x206F),  # General punctuation
    (0x2070, 0x209F),  # Superscripts and subscripts
    (0x20A0, 0x20CF),  # Currency symbols
    (0x2100, 0x214F),  # Letterlike symbols
    (0x2150, 0x218F),  # Number forms
    (0x2190, 0x21FF),  # Arrows
    (0x2200, 0x22FF),  # Mathematical operators
    (0x2300, 0x23FF),  # Miscellaneous technical
    (0x25A0, 0x25FF),  # Geometric shapes
    (0xFB00, 0xFB06),  # Latin ligatures
    (0xFEFF, 0xFEFF),  # BOM / zero width no-break space
    (0xFFFC, 0xFFFD),  # Replacement characters
]

# Icons of the bold weight: code point, glyph name, SVG file, vertical extent
# (round shapes overshoot the baseline and cap height a little, like "O").
ICONS = [
    (0xE000, "icon.duration", "duration.svg", (-12, 726)),
    (0xE001, "icon.prerequisite", "prerequisite.svg", (0, 730)),
    (0xE002, "icon.minimum", "minimum.svg", (-12, 726)),
    (0xE003, "icon.retake", "retake.svg", (-20, 760)),  # arrowhead pokes out
    (0xE004, "icon.passed", "passed.svg", (-12, 726)),
]
ICON_SIDE_BEARING = 70


def log(*args):
    print("[make_fonts]", *args, flush=True)


def dehint(font):
    """Drop TrueType hinting: the two sources carry different hinting programs."""
    for tag in ("fpgm", "prep", "cvt ", "hdmx", "LTSH", "VDMX", "DSIG"):
        if tag in font:
            del font[tag]
    glyf = font["glyf"]
    for name in font.getGlyphOrder():
        glyf[name].removeHinting()
    font["maxp"].maxStorage = font["maxp"].maxFunctionDefs = 0
    font["maxp"].maxInstructionDefs = font["maxp"].maxStackElements = 0
    font["maxp"].maxSizeOfInstructions = 0
    font["maxp"].maxZones = 1
    font["maxp"].maxTwilightPoints = 0


def prepare_arabic(src, dst):
    """The Arabic font is kept whole (all glyphs and lookups), only unhinted."""
    font = TTFont(src)
    dehint(font)
    font.save(dst)
    log("arabic base", os.path.basename(src), ":", len(font.getGlyphOrder()), "glyphs, upem",
        font["head"].unitsPerEm)
    return font["head"].unitsPerEm


def latin_subset(src, dst, upem):
    """Keep only the Latin (and common symbol) part of Noto Sans, at the given em size."""
    font = TTFont(src)
    cmap = font.getBestCmap()
    unicodes = [cp for lo, hi in LATIN_RANGES for cp in range(lo, hi + 1) if cp in cmap]
    opts = subset.Options()
    opts.layout_features = ["*"]      # keep all features; lookups get pruned to the kept glyphs
    opts.layout_scripts = ["DFLT", "latn"]
    opts.name_IDs = ["*"]
    opts.name_languages = ["*"]
    opts.glyph_names = True
    opts.notdef_outline = True
    opts.hinting = False
    opts.drop_tables += ["DSIG"]
    sub = subset.Subsetter(options=opts)
    sub.populate(unicodes=unicodes)
    sub.subset(font)
    if font["head"].unitsPerEm != upem:
        log("scaling Latin from em %d to %d" % (font["head"].unitsPerEm, upem))
        scale_upem(font, upem)   # outlines, metrics, kerning and anchors
    font.save(dst)
    log("latin subset of", os.path.basename(src), ":", len(font.getGlyphOrder()), "glyphs,",
        len(unicodes), "code points")


def draw_icons(dst, upem):
    """Draw the icon glyphs with FontForge from the SVGs and write them to a TTF."""
    font = fontforge.font()
    font.em = upem
    for cp, name, svg, extent in ICONS:
        glyph = font.createChar(cp, name)
        glyph.importOutlines(os.path.join(ICON_DIR, svg))
        # The SVGs use non-overlapping, properly nested contours (holes inside
        # solids), so fixing the winding is all that is needed.
        glyph.correctDirection()
        xmin, ymin, xmax, ymax = glyph.boundingBox()
        lo, hi = extent
        scale = (hi - lo) / float(ymax - ymin)
        # affine matrix (xx, xy, yx, yy, dx, dy)
        glyph.transform((scale, 0, 0, scale, ICON_SIDE_BEARING - xmin * scale, lo - ymin * scale))
        glyph.round()
        xmin, ymin, xmax, ymax = glyph.boundingBox()
        glyph.width = int(round(xmax)) + ICON_SIDE_BEARING
        log("icon U+%04X %-18s bbox=(%d, %d, %d, %d) advance=%d"
            % (cp, name, xmin, ymin, xmax, ymax, glyph.width))
    font.generate(dst, flags=("opentype", "omit-instructions", "no-FFTM-table", "round"))
    font.close()


def add_icons(font, icons_ttf):
    """Copy the icon glyphs (simple TrueType glyphs) into the merged font."""
    icons = TTFont(icons_ttf)
    icmap = icons.getBestCmap()
    order = font.getGlyphOrder()
    glyf, hmtx = font["glyf"], font["hmtx"]
    for cp, name, _svg, _extent in ICONS:
        src_name = icmap[cp]
        glyph = icons["glyf"][src_name]
        assert not glyph.isComposite()
        glyph.removeHinting()
        glyph.recalcBounds(icons["glyf"])
        glyf.glyphs[name] = glyph
        if name not in order:
            order.append(name)
        hmtx.metrics[name] = (icons["hmtx"][src_name][0], glyph.xMin)
        for table in font["cmap"].tables:
            if table.isUnicode():
                table.cmap[cp] = name
    font.setGlyphOrder(order)
    glyf.glyphOrder = order


def build(style, arabic_src, latin_src, with_icons, work):
    arabic = os.path.join(work, "arabic-%s.ttf" % style)
    upem = prepare_arabic(arabic_src, arabic)
    latin = os.path.join(work, "latin-%s.ttf" % style)
    latin_subset(latin_src, latin, upem)
    # Arabic first: where both fonts map a code point (space, digits, a few
    # punctuation marks, ZWNJ/ZWJ, dotted circle), the Arabic font's glyph keeps
    # it; the Latin copy is renamed and reached through a generated 'locl' lookup
    # under the latn script, so each script keeps exactly its own shaping.
    font = Merger().merge([arabic, latin])
    if with_icons:
        icons = os.path.join(work, "icons.ttf")
        draw_icons(icons, upem)
        add_icons(font, icons)
    return font


def cp_bits(cmap):
    """ulCodePageRange1 bits for the code pages whose letters are covered."""
    bits = 0
    has = lambda *cps: all(cp in cmap for cp in cps)
    if has(*range(0x20, 0x7F), *range(0xA0, 0x100)):
        bits |= 1 << 0                   # 1252 Latin 1
    if has(0x0104, 0x0141, 0x0150, 0x0170, 0x017B):
        bits |= 1 << 1                   # 1250 Latin 2
    if has(0x011E, 0x0130, 0x015E, 0x0131):
        bits |= 1 << 4                   # 1254 Turkish
    if has(0x0621, 0x0627, 0x0644, 0x067E, 0x0686, 0x06AF):
        bits |= 1 << 6                   # 1256 Arabic
    if has(0x0100, 0x0112, 0x0122, 0x0136, 0x013B, 0x0145, 0x0160, 0x016A, 0x0172):
        bits |= 1 << 7                   # 1257 Windows Baltic
    bits |= 1 << 29                      # Macintosh character set (US Roman)
    return bits


def finish(font, out_path, style, weight, latin_src, arabic_src):
    font.recalcTimestamp = False
    latin = TTFont(latin_src)
    bold = style == "Bold"

    # --- names: one family "vtfont", two styles ---------------------------
    arabic_copyright = TTFont(arabic_src)["name"].getDebugName(0)
    latin_copyright = latin["name"].getDebugName(0)
    name = font["name"]
    name.names = []
    names = {
        0: "Noto Sans: %s Noto Sans Arabic: %s Merged and renamed "
           "\"%s\" for Marendo." % (latin_copyright, arabic_copyright, FAMILY),
        1: FAMILY,
        2: style,
        3: "%s;%s-%s" % (VERSION, FAMILY, style),
        4: "%s %s" % (FAMILY, style),
        5: "Version %s" % VERSION,
        6: "%s-%s" % (FAMILY, style),
        10: "Noto Sans and Noto Sans Arabic (Google LLC, SIL OFL 1.1) merged into one "
            "family for Marendo; Bold adds five interface icons at U+E000-U+E004.",
        13: "This Font Software is licensed under the SIL Open Font License, Version 1.1. "
            "This Font Software is distributed on an \"AS IS\" BASIS, WITHOUT WARRANTIES OR "
            "CONDITIONS OF ANY KIND, either express or implied. See the SIL Open Font License "
            "for the specific language, permissions and limitations governing your use of "
            "this Font Software.",
        14: latin["name"].getDebugName(14) or "https://openfontlicense.org",
        16: FAMILY,
        17: style,
    }
    for nid, text in names.items():
        name.setName(text, nid, 3, 1, 0x409)   # Windows, Unicode BMP, English (US)
        name.setName(text, nid, 1, 0, 0)       # Macintosh, Roman, English

    # --- style flags -------------------------------------------------------
    os2 = font["OS/2"]
    head = font["head"]
    os2.usWeightClass = weight
    os2.usWidthClass = 5
    os2.fsType = 0
    sel = os2.fsSelection
    sel &= ~((1 << 0) | (1 << 5) | (1 << 6) | (1 << 8) | (1 << 9))   # italic, bold, regular, wws, oblique
    sel |= (1 << 5) if bold else (1 << 6)
    sel |= 1 << 7                                                    # USE_TYPO_METRICS
    os2.fsSelection = sel
    head.macStyle = (head.macStyle & ~0x3) | (0x1 if bold else 0)
    os2.panose = latin["OS/2"].panose

    # --- vertical metrics, the same on every platform ------------------------
    os2.sTypoAscender = ASCENT
    os2.sTypoDescender = -DESCENT
    os2.sTypoLineGap = 0
    os2.usWinAscent = ASCENT
    os2.usWinDescent = DESCENT
    hhea = font["hhea"]
    hhea.ascent = ASCENT
    hhea.descent = -DESCENT
    hhea.lineGap = 0
    if os2.version < 4:
        os2.version = 4
    os2.sxHeight = latin["OS/2"].sxHeight
    os2.sCapHeight = latin["OS/2"].sCapHeight

    # --- coverage bits -------------------------------------------------------
    cmap = font.getBestCmap()
    os2.recalcUnicodeRanges(font)
    os2.ulCodePageRange1 = cp_bits(cmap)
    os2.ulCodePageRange2 = 0
    os2.usFirstCharIndex = min(cmap)
    os2.usLastCharIndex = min(max(cmap), 0xFFFF)
    os2.recalcAvgCharWidth(font)

    # --- misc: unhinted, smooth at every size; reproducible timestamps -----
    for tag in ("DSIG", "FFTM", "fpgm", "prep", "cvt ", "hdmx", "LTSH", "VDMX", "kern"):
        if tag in font:
            del font[tag]
    gasp = newTable("gasp")
    gasp.version = 1
    gasp.gaspRange = {0xFFFF: 0x000F}
    font["gasp"] = gasp
    head.created = FIXED_TIME
    head.modified = FIXED_TIME
    head.fontRevision = float(VERSION)
    head.flags |= 1 << 3        # integer ppem scaling
    font["post"].formatType = 2.0
    font.save(out_path)
    log("wrote", out_path, os.path.getsize(out_path), "bytes,", len(font.getGlyphOrder()), "glyphs")


LICENSE_SOURCE = "/usr/share/doc/fonts-noto-core/copyright"


def write_license(out_dir):
    """OFL.txt: copyright lines of the sources plus the OFL 1.1 text, taken from
    Debian's copyright file of fonts-noto-core (paragraphs re-joined)."""
    lines = open(LICENSE_SOURCE, encoding="utf-8").read().splitlines()
    start = None
    for i, line in enumerate(lines):
        if line == "License: OFL-1.1" and i + 1 < len(lines) and lines[i + 1].strip() == "PREAMBLE":
            start = i + 1
            break
    if start is None:
        sys.exit("OFL text not found in " + LICENSE_SOURCE)
    paragraphs, current = [], []
    for line in lines[start:]:
        if not line.startswith(" "):
            break
        text = line.strip()
        if text == ".":
            paragraphs.append(" ".join(current))
            current = []
        else:
            current.append(text)
    if current:
        paragraphs.append(" ".join(current))
    copyrights = []
    for name in ("NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf"):
        font = TTFont(os.path.join(NOTO_DIR, name))
        copyrights.append("%s (%s)" % (font["name"].getDebugName(0), font["name"].getDebugName(1)))
    header = copyrights + [
        "Copyright 2010, 2012-2020 Google Inc.; 2015-2020 Google LLC (Noto fonts, as listed in",
        "Debian's fonts-noto-core copyright file)",
        "Merge into \"%s\" and the icon glyphs U+E000-U+E004: Copyright the Marendo authors." % FAMILY,
        "",
        "No Reserved Font Name is declared by the copyright holders of the source fonts.",
        "",
        "This Font Software is licensed under the SIL Open Font License, Version 1.1.",
        "This license is copied below, and is also available with a FAQ at:",
        "https://openfontlicense.org",
        "",
        "",
        "-----------------------------------------------------------",
        "SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007",
        "-----------------------------------------------------------",
        "",
    ]
    with open(os.path.join(out_dir, "OFL.txt"), "w", encoding="utf-8") as out:
        wrapped = [textwrap.fill(p, width=76) for p in paragraphs]
        out.write("\n".join(header) + "\n" + "\n\n".join(wrapped) + "\n")
    log("wrote", os.path.join(out_dir, "OFL.txt"))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="vtfont-") as work:
        for out_name, (style, weight, latin_name, arabic_name) in WEIGHTS.items():
            latin_src = os.path.join(NOTO_DIR, latin_name)
            arabic_src = os.path.join(NOTO_DIR, arabic_name)
            for path in (latin_src, arabic_src):
                if not os.path.exists(path):
                    sys.exit("missing source font %s (package fonts-noto-core)" % path)
            font = build(style, arabic_src, latin_src, style == "Bold", work)
            finish(font, os.path.join(out_dir, out_name), style, weight, latin_src, arabic_src)
    write_license(out_dir)


if __name__ == "__main__":
    main()
