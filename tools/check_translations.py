#!/usr/bin/env python3
"""Check the Qt Linguist catalogues against the texts the C++ code translates.

Usage: check_translations.py <lupdate-binary> <source-root> <translations-dir>

lupdate is run over the C++ sources of the program's source directories and
writes its findings to a temporary .ts file; the catalogues themselves are only
read, never modified.  The check fails (exit status 1) when:

  * a (context, source) pair used by the code has no finished, non-empty
    translation in English.ts, Farsi.ts or Kurdi.ts (the English catalogue is
    allowed, and required, to leave out the keys listed in ENGLISH_ABSENT);
  * the text direction entries are wrong: QObject/"direction" must be "ltr" in
    English, "rtl" in Farsi and Kurdi, and must not exist in Arabic;
  * a catalogue is missing, is not well-formed XML or is not a TS document.

Arabic.ts is checked for well-formedness and the direction rule; pairs it lacks
are only reported as warnings.  Exit status 2 means bad usage or that lupdate
could not be run.
"""

import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SOURCE_DIRS = ["app", "store", "library", "playback", "downloads", "video",
               "controls", "exam", "errors", "settings", "net", "platform"]
CPP_EXTENSIONS = "c,c++,cc,cpp,cxx,h,h++,hh,hpp,hxx"

CATALOGUES = {  # file base name -> TS language attribute
    "Arabic": "ar",
    "English": "en",
    "Farsi": "fa",
    "Kurdi": "ckb",
}
REQUIRED = ["English", "Farsi", "Kurdi"]   # every code pair must be translated here
ADVISORY = ["Arabic"]                      # missing pairs are only warnings

DIRECTION = ("QObject", "direction")
DIRECTION_VALUES = {"English": "ltr", "Farsi": "rtl", "Kurdi": "rtl"}
DIRECTION_ABSENT = ["Arabic"]

# The English interface shows these keys unchanged, so English.ts has no entry.
ENGLISH_ABSENT = {
    ("SSettings", "Later"),
    ("SSettings", "Restart"),
    ("SSettings", "Language Change Restart."),
}


def message_pairs(root):
    """Yield (context, source, message element) for every message of a TS tree."""
    for ctx in root.iter("context"):
        name = ctx.findtext("name") or ""
        for msg in ctx.iter("message"):
            yield name, msg.findtext("source") or "", msg


def finished_text(msg):
    """Translation text of a message, or None when unfinished, obsolete or empty."""
    tr = msg.find("translation")
    if tr is None:
        return None
    if tr.get("type") in ("unfinished", "obsolete", "vanished"):
        return None
    forms = tr.findall("numerusform")
    if forms:
        texts = ["".join(f.itertext()) for f in forms]
        return None if any(not t for t in texts) else texts[0]
    text = "".join(tr.itertext())
    return text if text else None


def load_catalogue(path, language, errors):
    """Parse one catalogue; return {(context, source): text or None} or None on error."""
    if not os.path.isfile(path):
        errors.append("%s: file not found" % path)
        return None
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as exc:
        errors.append("%s: not well-formed XML: %s" % (path, exc))
        return None
    if root.tag != "TS":
        errors.append("%s: root element is <%s>, expected <TS>" % (path, root.tag))
        return None
    if root.get("language") != language:
        errors.append("%s: language attribute is %r, expected %r"
                      % (path, root.get("language"), language))
    entries = {}
    for ctx, src, msg in message_pairs(root):
        if (ctx, src) in entries:
            errors.append("%s: duplicate message %s / %r" % (path, ctx, src))
        entries[(ctx, src)] = finished_text(msg)
    return entries


def code_pairs(lupdate, source_root):
    """Run lupdate over the source directories; return the sorted (context, source) pairs."""
    dirs = [os.path.join(source_root, d) for d in SOURCE_DIRS
            if os.path.isdir(os.path.join(source_root, d))]
    if not dirs:
        return [], []
    with tempfile.TemporaryDirectory(prefix="check_translations_") as tmp:
        out_ts = os.path.join(tmp, "found.ts")
        # -I lets lupdate follow includes written relative to the source root
        # ("app/Win.h"), so member definitions get their class as context.
        cmd = [lupdate, "-recursive", "-no-obsolete", "-locations", "none",
               "-I", os.path.abspath(source_root),
               "-extensions", CPP_EXTENSIONS] + dirs + ["-ts", out_ts]
        try:
            proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  universal_newlines=True)
        except OSError as exc:
            print("error: cannot run %s: %s" % (lupdate, exc), file=sys.stderr)
            sys.exit(2)
        if proc.returncode != 0:
            print(proc.stdout, file=sys.stderr)
            print("error: lupdate exited with status %d" % proc.returncode, file=sys.stderr)
            sys.exit(2)
        # Keep what lupdate says beyond its progress lines (unresolved classes,
        # tr() calls it cannot read, ...).
        progress = ("Scanning directory", "Updating ", "Found ", "Creating ")
        warnings = [line.strip() for line in proc.stdout.splitlines()
                    if line.strip() and not line.strip().startswith(progress)]
        if not os.path.isfile(out_ts):
            return [], warnings
        try:
            root = ET.parse(out_ts).getroot()
        except ET.ParseError as exc:
            print("error: cannot read lupdate output: %s" % exc, file=sys.stderr)
            sys.exit(2)
        pairs = sorted({(ctx, src) for ctx, src, _ in message_pairs(root)})
        return pairs, warnings


def main(argv):
    if len(argv) != 4:
        print("usage: %s <lupdate-binary> <source-root> <translations-dir>" % argv[0],
              file=sys.stderr)
        return 2
    lupdate, source_root, ts_dir = argv[1:]
    if not os.path.isdir(source_root):
        print("error: source root %s is not a directory" % source_root, file=sys.stderr)
        return 2

    errors = []
    catalogues = {}
    for name, language in CATALOGUES.items():
        catalogues[name] = load_catalogue(os.path.join(ts_dir, name + ".ts"), language, errors)

    # Direction rules.
    for name, value in DIRECTION_VALUES.items():
        cat = catalogues.get(name)
        if cat is None:
            continue
        got = cat.get(DIRECTION, None)
        if got != value:
            errors.append("%s.ts: QObject / 'direction' must be %r, found %r" % (name, value, got))
    for name in DIRECTION_ABSENT:
        cat = catalogues.get(name)
        if cat is not None and DIRECTION in cat:
            errors.append("%s.ts: must not contain QObject / 'direction'" % name)

    # Keys the English catalogue must leave out.
    english = catalogues.get("English")
    if english is not None:
        for pair in sorted(ENGLISH_ABSENT):
            if pair in english:
                errors.append("English.ts: must not contain %s / %r" % pair)

    # Pairs used by the code.
    pairs, lupdate_warnings = code_pairs(lupdate, source_root)
    for line in lupdate_warnings:
        print("lupdate: " + line)
    missing = []
    advisory = []
    for ctx, src in pairs:
        for name in REQUIRED:
            cat = catalogues.get(name)
            if cat is None:
                continue
            if name == "English" and (ctx, src) in ENGLISH_ABSENT:
                continue
            if (ctx, src) == DIRECTION and name in DIRECTION_ABSENT:
                continue
            if not cat.get((ctx, src)):
                missing.append("%s.ts: missing translation for %s / %r" % (name, ctx, src))
        for name in ADVISORY:
            cat = catalogues.get(name)
            if cat is None or ((ctx, src) == DIRECTION and name in DIRECTION_ABSENT):
                continue
            if not cat.get((ctx, src)):
                advisory.append("%s.ts: no translation for %s / %r" % (name, ctx, src))

    for line in advisory:
        print("warning: " + line)
    problems = errors + missing
    for line in problems:
        print("FAIL: " + line)
    print("%d keys checked (%d catalogues, %d problem(s), %d warning(s))"
          % (len(pairs), sum(1 for c in catalogues.values() if c is not None),
             len(problems), len(advisory)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
