#!/usr/bin/env python3
"""Wraps a media byte stream into a ".mave" media file, as a content-delivery
host would deliver it: a header, then the stream unchanged.

    mkmave.py --version V --id <24 hex digits> --in media.mp4 --out file.mave

The header is as long as version V asks for; byte 0 holds V, the item
identifier sits at the version's offset, and every other header byte is a
fixed filler pattern (so tests can tell a header byte from a media byte).
A version above 3 stands for a file from a newer program: it gets the current
version's layout with the newer version byte.
"""

import argparse
import sys

HEADER_LENGTHS = {0: 186, 1: 184, 2: 186, 3: 184}
ID_OFFSETS = {1: 13, 2: 15, 3: 13}
CURRENT_VERSION = 3
ID_LENGTH = 12


def filler(length):
    # Fixed, so that reruns give identical files; no zero bytes, so that a
    # zeroed header never passes for one of these.
    return bytearray((0xA5 + 29 * i) % 255 + 1 for i in range(length))


def header(version, item_id):
    layout = version if version in HEADER_LENGTHS else CURRENT_VERSION
    data = filler(HEADER_LENGTHS[layout])
    data[0] = version
    offset = ID_OFFSETS.get(layout)
    if offset is not None:
        data[offset:offset + ID_LENGTH] = item_id
    return bytes(data)


def parse_id(text):
    try:
        item_id = bytes.fromhex(text)
    except ValueError:
        item_id = b""
    if len(item_id) != ID_LENGTH or text != text.lower():
        raise argparse.ArgumentTypeError("expected 24 lowercase hexadecimal digits")
    return item_id


def parse_version(text):
    version = int(text)
    if not 0 <= version <= 255:
        raise argparse.ArgumentTypeError("a version is one byte: 0 to 255")
    return version


def main():
    parser = argparse.ArgumentParser(description="Wrap a media stream into a .mave file.")
    parser.add_argument("--version", type=parse_version, required=True)
    parser.add_argument("--id", type=parse_id, required=True)
    parser.add_argument("--in", dest="source", required=True)
    parser.add_argument("--out", dest="target", required=True)
    args = parser.parse_args()

    with open(args.source, "rb") as source:
        media = source.read()
    with open(args.target, "wb") as target:
        target.write(header(args.version, args.id))
        target.write(media)
    return 0


if __name__ == "__main__":
    sys.exit(main())
