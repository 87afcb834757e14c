#!/usr/bin/env python3
"""Gives the video track of an MP4 file a display rotation, as a phone
camera records it: the picture stays stored as it is and the track header's
display matrix says how to turn it for showing.

    mp4rotate.py --degrees 90 file.mp4

--degrees is the clockwise turn that shows the picture upright (90, 180 or
270); FFmpeg reports such a file with a rotation of minus that angle. The
file is changed in place: only the 36 matrix bytes of the video track's
"tkhd" box are rewritten.
"""

import argparse
import struct
import sys

CONTAINERS = {b"moov", b"trak", b"mdia"}


def boxes(data, start, end):
    """(type, payload start, box end) of each box between start and end."""
    at = start
    while at + 8 <= end:
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        header = 8
        if size == 1:
            size = struct.unpack(">Q", data[at + 8:at + 16])[0]
            header = 16
        elif size == 0:
            size = end - at
        if size < header or at + size > end:
            raise ValueError("broken box at %d" % at)
        yield kind, at + header, at + size
        at += size


def find(data, start, end, kind):
    for found, payload, box_end in boxes(data, start, end):
        if found == kind:
            return payload, box_end
    return None


def is_video(data, trak_start, trak_end):
    mdia = find(data, trak_start, trak_end, b"mdia")
    hdlr = mdia and find(data, mdia[0], mdia[1], b"hdlr")
    # version/flags (4), pre-defined (4), then the handler type.
    return bool(hdlr) and data[hdlr[0] + 8:hdlr[0] + 12] == b"vide"


def matrix(degrees, width, height):
    """The header matrix (16.16 and 2.30 fixed point) for a clockwise turn."""
    a, b, c, d, tx, ty = {
        90: (0, 1, -1, 0, height, 0),
        180: (-1, 0, 0, -1, width, height),
        270: (0, -1, 1, 0, 0, width),
    }[degrees]
    fixed = lambda value: (value * 65536) & 0xFFFFFFFF
    return struct.pack(">9I", fixed(a), fixed(b), 0, fixed(c), fixed(d), 0, fixed(tx), fixed(ty), 1 << 30)


def rotate(data, degrees):
    moov = find(data, 0, len(data), b"moov")
    if not moov:
        raise ValueError("no moov box")
    for kind, payload, box_end in boxes(data, moov[0], moov[1]):
        if kind != b"trak" or not is_video(data, payload, box_end):
            continue
        tkhd = find(data, payload, box_end, b"tkhd")
        if not tkhd:
            raise ValueError("video track without a header")
        version = data[tkhd[0]]
        # Times and duration are 64-bit in version 1 headers.
        matrix_at = tkhd[0] + (52 if version == 1 else 40)
        width, height = (value >> 16 for value in struct.unpack(">II", data[matrix_at + 36:matrix_at + 44]))
        data[matrix_at:matrix_at + 36] = matrix(degrees, width, height)
        return
    raise ValueError("no video track")


def main():
    parser = argparse.ArgumentParser(description="Set the display rotation of an MP4 video track.")
    parser.add_argument("--degrees", type=int, choices=(90, 180, 270), required=True)
    parser.add_argument("file")
    args = parser.parse_args()
    with open(args.file, "rb") as source:
        data = bytearray(source.read())
    try:
        rotate(data, args.degrees)
    except ValueError as failure:
        print("mp4rotate: %s: %s" % (args.file, failure), file=sys.stderr)
        return 1
    with open(args.file, "r+b") as target:
        target.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
