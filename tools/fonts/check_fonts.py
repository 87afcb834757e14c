#!/usr/bin/python3
"""Check resources/font/fn.ttf and fb.ttf after tools/make-fonts.sh built them.

  * naming: one family "vtfont", Regular 400 / Bold 700, style bits;
  * coverage: Latin, Arabic with the Persian and Sorani Kurdish letters and
    digits, icons U+E000..U+E004 in the bold file;
  * shaping (needs hb-shape from libharfbuzz-bin): Arabic text must shape to
    exactly the glyphs and positions Noto Sans Arabic gives, Latin text to
    exactly those of Noto Sans.

Usage: check_fonts.py FONT_DIR
"""

import os
import re
import shutil
import subprocess
import sys
import unicodedata

from fontTools.ttLib import TTFont

NOTO_DIR = os.environ.get("NOTO_DIR", "/usr/share/fonts/truetype/noto")
FAMILY = "vtfont"
FONTS = {
    "fn.ttf": ("Regular", 400, "NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf"),
    "fb.ttf": ("Bold", 700, "NotoSans-Bold.ttf", "NotoSansArabic-Bold.ttf"),
}
ICONS = range(0xE000, 0xE005)
REQUIRED = ("".join(chr(c) for c in range(0x20, 0x7F))
            + "".join(chr(c) for c in range(0xA0, 0x180))
            + "‐–—‘’‚“”„†‡•…‰‹›€™"
            + "ءآأؤإئابةتثجحخدذرزسشصضطظعغفقكلمنهوىيًٌٍَُِّْ،؛؟٪"
            + "پچژگکیۆێڕڵەھ"
            + "۰۱۲۳۴۵۶۷۸۹٠١٢٣٤٥٦٧٨٩")

passed = failed = 0


def check(ok, what):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print("FAIL:", what)


def names_and_coverage(path, style, weight):
    font = TTFont(path)
    name = font["name"]
    check(name.getName(1, 3, 1, 0x409).toUnicode() == FAMILY, "%s nameID 1" % path)
    check(name.getName(16, 3, 1, 0x409).toUnicode() == FAMILY, "%s nameID 16" % path)
    check(name.getName(2, 3, 1, 0x409).toUnicode() == style, "%s nameID 2" % path)
    check(name.getName(17, 3, 1, 0x409).toUnicode() == style, "%s nameID 17" % path)
    check(name.getName(6, 3, 1, 0x409).toUnicode() == "%s-%s" % (FAMILY, style), "%s nameID 6" % path)
    os2 = font["OS/2"]
    bold = style == "Bold"
    check(os2.usWeightClass == weight, "%s usWeightClass" % path)
    check(bool(os2.fsSelection & (1 << 5)) == bold, "%s fsSelection bold bit" % path)
    check(bool(os2.fsSelection & (1 << 6)) == (not bold), "%s fsSelection regular bit" % path)
    check(not os2.fsSelection & 1, "%s fsSelection italic bit" % path)
    check(bool(font["head"].macStyle & 1) == bold, "%s macStyle bold bit" % path)
    check(font["head"].unitsPerEm == 1000, "%s units per em" % path)
    cmap = font.getBestCmap()
    missing = [ "U+%04X" % ord(c) for c in REQUIRED if ord(c) not in cmap]
    check(not missing, "%s misses %s" % (path, " ".join(missing)))
    icons = [cp for cp in ICONS if cp in cmap]
    if bold:
        check(len(icons) == len(ICONS), "%s icons present" % path)
        glyf = font["glyf"]
        for cp in icons:
            g = glyf[cmap[cp]]
            g.recalcBounds(glyf)
            check(g.numberOfContours > 0 and -40 <= g.yMin <= 0 and 700 <= g.yMax <= 780,
                  "%s icon U+%04X sits on the baseline, cap height tall" % (path, cp))
    else:
        check(not icons, "%s has no icons" % path)


def shape(font, lines):
    out = subprocess.run(["hb-shape", "--no-clusters", font], input="\n".join(lines),
                         capture_output=True, text=True, check=True).stdout.splitlines()
    assert len(out) == len(lines)
    return out


def arabic_lines(source):
    cmap = TTFont(source).getBestCmap()
    blocks = list(range(0x620, 0x700)) + list(range(0x750, 0x780)) + list(range(0x8A0, 0x900))
    letters = [chr(c) for c in blocks if c in cmap and unicodedata.category(chr(c)) == "Lo"]
    marks = [chr(c) for c in list(range(0x610, 0x61B)) + list(range(0x64B, 0x660)) + [0x670]
             + list(range(0x6D6, 0x6EE)) + list(range(0x8D3, 0x900))
             if c in cmap and unicodedata.category(chr(c)) == "Mn"]
    beh = "ب"
    lines = []
    for c in letters:
        lines += [c, c + beh, beh + c + beh, beh + c, c + c + c, "ل" + c, c + "ا", "ك" + c, c + "ی"]
    for m in marks:
        lines += [beh + m + beh, "ل" + m + "ا", "ی" + m, "ڵ" + m, beh + "ّ" + m]
    lines += ["لا", "لأ", "لإ", "لآ", "بلا", "الله", "سلام علیکم", "کوردی ڕێگە ڵ ۆ ێ",
              "۱۲۳۴۵۶۷۸۹۰", "٠١٢٣٤٥٦٧٨٩", "بِسْمِ اللّٰهِ الرَّحْمٰنِ الرَّحِيمِ", "ھەڵبژاردن",
              "پێشمەرج", "تاقیکردنەوە", "گۆڕانکاری", "پیش\u200cنیاز", "«سلام»", "،؛؟", "١٠٠٪"]
    return lines


def latin_lines():
    chars = [chr(c) for c in range(0x21, 0x7F)] + list("ÀÉÖøßçşğıİŁžÆœ«»“”‘’–—…")
    lines = [a + b for a in chars for b in chars]
    for base in "aeiouqxwyAEQXŋəɔ":
        for m in range(0x300, 0x370):
            lines += [base + chr(m), base + chr(m) + "\u0301"]
    lines += ["AVATAR To Wa Ty P. F, Yo LT'", "office affluent fjord", "ş ț Ș Ț ğ İ ı Ł ő ű ž č ř",
              "Việt Nam ỹ ạ ắ", "½ ¼ ¾ ⅓ 12:45 1:02:03", "Kurdî: çêîûş Çawa ye?"]
    lines += [chr(c) for c in range(0xA1, 0x250) if c != 0xAD]
    return lines


def same_shaping(ours, source, lines, what):
    src_names = set(TTFont(source).getGlyphOrder())
    # Latin glyphs that duplicate an Arabic-font glyph are renamed "name.1" by the merge.
    renamed = {n for n in TTFont(ours).getGlyphOrder()
               if n.endswith(".1") and n[:-2] in src_names and n not in src_names}
    def norm(s):
        return re.sub(r"[^\[|+@<]+(?=[+@<|\]])",
                      lambda m: m.group(0)[:-2] if m.group(0) in renamed else m.group(0), s)
    bad = [(t, a, b) for t, a, b in zip(lines, shape(source, lines), shape(ours, lines)) if a != norm(b)]
    for t, a, b in bad[:5]:
        print("  %r\n    source %s\n    ours   %s" % (t, a, b))
    check(not bad, "%s: %d of %d strings shape differently from %s"
          % (what, len(bad), len(lines), os.path.basename(source)))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    font_dir = sys.argv[1]
    have_hb = shutil.which("hb-shape") is not None
    if not have_hb:
        print("note: hb-shape not found (package libharfbuzz-bin); shaping not compared")
    for out_name, (style, weight, latin_name, arabic_name) in FONTS.items():
        path = os.path.join(font_dir, out_name)
        names_and_coverage(path, style, weight)
        if have_hb:
            arabic = os.path.join(NOTO_DIR, arabic_name)
            latin = os.path.join(NOTO_DIR, latin_name)
            same_shaping(path, arabic, arabic_lines(arabic), out_name + " Arabic")
            same_shaping(path, latin, latin_lines(), out_name + " Latin")
    print("%d passed, %d failed" % (passed, failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
