#!/usr/bin/env python3
"""Builds the demo course (described in course.py) into a course root for
tools/course_server.py, with ffmpeg and espeak-ng.

    make_course.py [--json-only | --small] <out-dir>

Layout of <out-dir>:
    root/<lid>/<cid>/course.json       the course documents
    root/<lid>/<cid>/images/<name>     course and item pictures
    root/<lid>/<cid>/media/<id>[L].mave
    demo.json     identifiers, the course link, the media files and the rules
                  that tools/demo-server.sh gives the course server
    work/         intermediate files, each named after a hash of its recipe,
                  so a changed slide only remakes what depends on it
    made.stamp    what the finished root was made from; while it matches, a
                  run does nothing

--json-only writes course.json (media sizes 0) and demo.json without making
any media, for checking the course's structure quickly.

--small makes the same course (identifiers, items, lengths, chapters,
narration, pictures) with every video a quarter of its width and height,
encoded as fast as possible: a course the end-to-end tests can play, made in
a fraction of the time.
"""

import argparse
import hashlib
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.dirname(HERE)
SOURCE = os.path.dirname(TOOLS)
sys.path.insert(0, TOOLS)
sys.path.insert(0, HERE)

import course  # noqa: E402
import mkmave  # noqa: E402

FONTS = {"fn.ttf": os.path.join(SOURCE, "resources", "font", "fn.ttf"),
         "fb.ttf": os.path.join(SOURCE, "resources", "font", "fb.ttf")}
MAVE_VERSION = mkmave.CURRENT_VERSION
FPS = 25
GOP = 2 * FPS
SPEECH_WPM = 165
LONGEST_SPEED_UP = 1.3
FIRST_LEAD = 1.6      # seconds before the first slide's narration: a chime
LEAD = 0.5            # seconds before every other slide's narration
TAIL = 0.4            # least silence after a narration
SOURCES = [os.path.abspath(__file__), os.path.join(HERE, "course.py"),
           os.path.join(TOOLS, "mkmave.py")] + list(FONTS.values())


def say(text):
    sys.stderr.write("make-demo-course: %s\n" % text)
    sys.stderr.flush()


def run(arguments, cwd=None):
    result = subprocess.run(arguments, cwd=cwd, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise SystemExit("make-demo-course: %s failed:\n%s"
                         % (" ".join(arguments[:3]), result.stderr.decode(errors="replace")))
    return result.stdout.decode(errors="replace")


def ffmpeg(arguments, cwd):
    run(["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"] + arguments, cwd)


def digest(value):
    return hashlib.sha1(json.dumps(value, sort_keys=True, ensure_ascii=False).encode()).hexdigest()


def file_digest(paths):
    hasher = hashlib.sha1()
    for path in paths:
        with open(path, "rb") as source:
            hasher.update(source.read())
    return hasher.hexdigest()


def write_if_changed(path, data):
    """Writes whole or not at all, and leaves an unchanged file (and its
    modification time, which the course server reports) alone."""
    try:
        with open(path, "rb") as existing:
            if existing.read() == data:
                return
    except OSError:
        pass
    with open(path + ".part", "wb") as out:
        out.write(data)
    os.replace(path + ".part", path)


def json_bytes(value):
    return (json.dumps(value, ensure_ascii=False, indent=1) + "\n").encode("utf-8")


class Work:
    """The work folder. Every intermediate file is named after its recipe and
    the generator's own version, made once, and renamed into place only when
    complete, so an interrupted run never leaves a file that looks made."""

    def __init__(self, folder, salt):
        self.folder = folder
        self.salt = salt
        self.used = set(FONTS)
        os.makedirs(folder, exist_ok=True)
        for name, path in FONTS.items():
            shutil.copyfile(path, os.path.join(folder, name))

    def made(self, kind, extension, recipe, make):
        name = "%s-%s.%s" % (kind, digest([self.salt, kind, recipe])[:16], extension)
        path = os.path.join(self.folder, name)
        self.used.add(name)
        if not os.path.exists(path):
            part = "%s.part.%s" % (name[:-len(extension) - 1], extension)
            make(part)
            os.replace(os.path.join(self.folder, part), path)
        return name

    def path(self, name):
        return os.path.join(self.folder, name)

    def text_file(self, text):
        """Texts reach drawtext as files: no quoting to get wrong."""
        def make(part):
            with open(self.path(part), "w", encoding="utf-8") as out:
                out.write(text)
        return self.made("text", "txt", text, make)

    def prune(self):
        """Drops what this run did not use: files of older versions."""
        keep_only(self.folder, self.used)


# --------------------------------------------------------------------------
# Pictures: drawn by ffmpeg from lavfi sources, drawbox and drawtext.


def drawtext(work, text, size, color, x, y, bold=False, expand=False):
    # drawtext shows a zero-width non-joiner as a visible mark; a space
    # keeps the two parts of a Farsi word apart as well.
    text = text.replace("\u200c", " ")
    return ("drawtext=fontfile=%s:textfile=%s:expansion=%s:fontsize=%d:fontcolor=%s:x=%s:y=%s"
            % ("fb.ttf" if bold else "fn.ttf", work.text_file(text),
               "normal" if expand else "none", size, color, x, y))


def box(x, y, w, h, color, thickness="fill"):
    return "drawbox=x=%d:y=%d:w=%d:h=%d:color=%s:t=%s" % (x, y, w, h, color, thickness)


def dark_background(width, height):
    return ("gradients=s=%dx%d:c0=0x231a45:c1=0x0c0b14:x0=0:y0=0:x1=%d:y1=%d:speed=0.00001"
            % (width, height, width, height))


def picture(work, kind, recipe, graph, inputs=()):
    """One still picture from a filter graph whose output is [out]."""
    def make(part):
        script = work.text_file(graph)
        arguments = []
        for source in inputs:
            arguments += ["-i", source]
        ffmpeg(arguments + ["-filter_complex_script", script, "-map", "[out]",
                            "-frames:v", "1", part], work.folder)
    return work.made(kind, "png", [recipe, graph, list(inputs)], make)


def slide_picture(work, lecture_name, number, total, part, size):
    width, height = size
    s = height / 720.0

    def px(value):
        return int(round(value * s))

    chain = [box(0, 0, width, px(10), "0x6a2bd9"),
             drawtext(work, part["title"], px(56), "white", px(80), px(64), bold=True),
             drawtext(work, "%d / %d" % (number, total), px(22), "0x8e89aa",
                      "w-tw-%d" % px(80), px(40)),
             box(px(80), px(150), px(140), px(6), "0xffcc33")]
    for line, bullet in enumerate(part["bullets"]):
        top = px(214 + 70 * line)
        chain.append(box(px(92), top + px(11), px(12), px(12), "0xffcc33"))
        chain.append(drawtext(work, bullet, px(34), "0xe6e3f5", px(124), top))
    chain.append(drawtext(work, "%s  ·  %s" % (course.COURSE_NAME, lecture_name), px(22),
                          "0x8e89aa", px(80), "h-%d" % px(52)))
    graph = "%s,%s[out]" % (dark_background(width, height), ",".join(chain))
    return picture(work, "slide", [size], graph)


def course_picture(work):
    graph = ";".join([
        dark_background(1280, 720) + "[bg]",
        "testsrc2=s=400x225:r=25:d=1[ts]",
        "smptehdbars=s=400x60:d=1[bars]",
        "[bg][ts]overlay=x=800:y=300[a]",
        "[a][bars]overlay=x=800:y=540," + ",".join([
            box(0, 0, 1280, 12, "0x6a2bd9"),
            box(800, 300, 400, 300, "0xffcc33", "3"),
            drawtext(work, course.COURSE_NAME, 76, "white", 80, 190, bold=True),
            drawtext(work, course.COURSE_NAME_FA, 44, "0xffcc33", 80, 300),
            drawtext(work, "Frames, codecs, sampling and delivery", 32, "0xe6e3f5", 80, 420),
            drawtext(work, "Three lectures  ·  a listening session  ·  two quizzes", 26,
                     "0x8e89aa", 80, 480),
        ]) + "[out]",
    ])
    return picture(work, "course", [], graph)


def audio_picture(work, track, name, seconds):
    graph = ";".join([
        dark_background(1280, 720) + "[bg]",
        "[0:a]showwavespic=s=1120x280:colors=0xffcc33[waves]",
        "[bg][waves]overlay=x=80:y=320," + ",".join([
            box(0, 0, 1280, 12, "0x6a2bd9"),
            drawtext(work, name, 52, "white", 80, 90, bold=True),
            drawtext(work, "Audio lecture  ·  %d:%02d" % (seconds // 60, seconds % 60), 30,
                     "0xe6e3f5", 80, 180),
            drawtext(work, course.COURSE_NAME, 24, "0x8e89aa", 80, "h-60"),
        ]) + "[out]",
    ])
    return picture(work, "audio", [], graph, [track])


def map_picture(work, labels, caption, right_to_left):
    """The three segments as cards joined by a line, the checkpoint between
    the second and the third; right to left for a Farsi text."""
    card, gap, top = 280, 80, 60
    width = 2 * 40 + 3 * card + 2 * gap
    colours = ["0x3b2a7a", "0x6a2bd9", "0x1f7a6a"]
    chain = [box(40, top + 95, width - 80, 8, "0xc9c4dd")]
    for index, label in enumerate(labels):
        slot = len(labels) - 1 - index if right_to_left else index
        left = 40 + slot * (card + gap)
        chain.append(box(left, top, card, 200, colours[index]))
        chain.append(drawtext(work, str(index + 1), 60, "0xffcc33",
                              "%d-tw/2" % (left + card // 2), top + 30, bold=True))
        chain.append(drawtext(work, label, 30, "white", "%d-tw/2" % (left + card // 2),
                              top + 125))
    middle = 40 + card * 2 + gap + gap // 2 if not right_to_left else 40 + card + gap // 2
    chain.append(box(middle - 22, top + 78, 44, 44, "0xffcc33"))
    chain.append(drawtext(work, caption, 24, "0x333333", "%d-tw/2" % middle, top + 225))
    graph = "color=c=white:s=%dx330:d=1,%s[out]" % (width, ",".join(chain))
    return picture(work, "map", [labels, caption, right_to_left], graph)


def frames_picture(work):
    graph = ("testsrc2=s=320x180:r=25:d=4,select='not(mod(n,25))',"
             "tile=4x1:padding=10:margin=10:color=white[out]")
    return picture(work, "frames", [], graph)


def summary_picture(work):
    cards = [("Frames", "key frames and changes", "0x6a2bd9"),
             ("Sound", "samples and AAC", "0x1f7a6a"),
             ("Delivery", "buffer and seek bar", "0x3b2a7a")]
    chain = []
    for index, (title, caption, colour) in enumerate(cards):
        left = 20 + index * 290
        chain.append(box(left, 20, 270, 200, colour))
        chain.append(drawtext(work, title, 40, "white", "%d-tw/2" % (left + 135), 60, bold=True))
        chain.append(drawtext(work, caption, 22, "0xe6e3f5", "%d-tw/2" % (left + 135), 140))
    graph = "color=c=white:s=890x240:d=1,%s[out]" % ",".join(chain)
    return picture(work, "summary", [], graph)


def aspect_picture(work):
    chain = [box(80, 45, 480, 270, "0x6a2bd9", "4"),
             drawtext(work, "1920 × 1080", 48, "0x222222", "(w-tw)/2", "(h-th)/2", bold=True),
             drawtext(work, "1920", 20, "0x555555", "(w-tw)/2", 14),
             drawtext(work, "1080", 20, "0x555555", 24, "(h-th)/2")]
    graph = "color=c=0xf2f0f7:s=640x360:d=1,%s[out]" % ",".join(chain)
    return picture(work, "aspect", [], graph)


def pictures(work, tracks):
    listening = course.LECTURES[course.LISTENING]
    return {
        course.COURSE_PICTURE: course_picture(work),
        course.AUDIO_PICTURE: audio_picture(work, tracks[course.LISTENING],
                                            "Listening: how sound is sampled",
                                            course.seconds(listening)),
        course.MAP_PICTURE: map_picture(work, ["Getting started", "Pictures and sound",
                                               "Going further"],
                                        "Checkpoint quiz: pass it to go on", False),
        course.MAP_PICTURE_FA: map_picture(work, ["شروع", "تصویر و صدا", "فراتر"],
                                           "آزمون میان‌دوره: برای ادامه باید قبول شوید", True),
        course.FRAMES_PICTURE: frames_picture(work),
        course.SUMMARY_PICTURE: summary_picture(work),
        course.ASPECT_PICTURE: aspect_picture(work),
    }


# --------------------------------------------------------------------------
# Sound: espeak-ng narration placed into whole-second slots.


def read_wave(path):
    with wave.open(path, "rb") as source:
        if source.getnchannels() != 1 or source.getsampwidth() != 2:
            raise SystemExit("make-demo-course: %s is not 16-bit mono" % path)
        return source.getframerate(), source.readframes(source.getnframes())


def narration(work, voice, text):
    def make(part):
        run(["espeak-ng", "-v", voice, "-s", str(SPEECH_WPM), "-w", part, text], work.folder)
    return work.made("speech", "wav", [voice, SPEECH_WPM, text], make)


def faster(work, name, factor):
    def make(part):
        ffmpeg(["-i", name, "-af", "atempo=%.4f" % factor, "-ac", "1", "-c:a", "pcm_s16le",
                part], work.folder)
    return work.made("faster", "wav", [name, round(factor, 4)], make)


def chime(rate, seconds):
    """Two soft bell tones that open a lecture."""
    samples = []
    for index in range(int(rate * seconds)):
        t = index / rate
        value = 0.0
        for start, frequency in ((0.0, 880.0), (0.25, 1318.5)):
            if t >= start:
                value += math.sin(2 * math.pi * frequency * (t - start)) * math.exp(-4 * (t - start))
        samples.append(int(value * 0.18 * 32767))
    return struct.pack("<%dh" % len(samples), *samples)


def slot_speech(work, voice, part, lead):
    """The slide's narration, sped up when it does not fit its slot."""
    name = narration(work, voice, part["narration"])
    rate, speech = read_wave(work.path(name))
    room = part["seconds"] - lead - TAIL
    length = len(speech) / 2 / rate
    if length > room:
        factor = length / room
        if factor > LONGEST_SPEED_UP:
            raise SystemExit("make-demo-course: the narration of \"%s\" needs %.1f s; give the "
                             "slide more than %d s" % (part["title"], length + lead + TAIL,
                                                       part["seconds"]))
        rate, speech = read_wave(work.path(faster(work, name, factor)))
    return rate, speech


def track(work, lecture):
    """The whole narration of a lecture, every slide in its slot."""
    def make(part):
        pieces, rate = [], None
        for index, slide in enumerate(lecture["slides"]):
            lead = FIRST_LEAD if index == 0 else LEAD
            rate, speech = slot_speech(work, lecture["voice"], slide, lead)
            slot = bytearray(int(slide["seconds"] * rate) * 2)
            if index == 0:
                bell = chime(rate, FIRST_LEAD)
                slot[:len(bell)] = bell
            start = int(lead * rate) * 2
            slot[start:start + len(speech)] = speech
            pieces.append(bytes(slot))
        with wave.open(work.path(part), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(rate)
            out.writeframes(b"".join(pieces))
    recipe = [lecture["voice"], [(s["seconds"], s["narration"]) for s in lecture["slides"]]]
    return work.made("track", "wav", recipe, make)


# --------------------------------------------------------------------------
# Media files.


def ffmetadata_text(value):
    for special in ("\\", "=", ";", "#", "\n"):
        value = value.replace(special, "\\" + special)
    return value


def chapter_file(work, name, lecture):
    lines = [";FFMETADATA1", "title=" + ffmetadata_text(name)]
    start = 0
    for part in lecture["slides"]:
        end = start + part["seconds"]
        lines += ["[CHAPTER]", "TIMEBASE=1/1000", "START=%d" % (start * 1000),
                  "END=%d" % (end * 1000), "title=" + ffmetadata_text(part["title"])]
        start = end
    return work.text_file("\n".join(lines) + "\n")


def figure_source(kind, width, height, seconds):
    if kind == "motion":
        return "testsrc2=s=%dx%d:r=%d:d=%d" % (width, height, FPS, seconds)
    return "smptehdbars=s=%dx%d:r=%d:d=%d" % (width, height, FPS, seconds)


def video_graph(work, lecture, size, grain):
    """The filter graph of a lecture: its slides in turn (inputs 0 to n - 1),
    the moving figures of some slides, film grain if asked for, and a progress
    bar with the time along the bottom."""
    width, height = size
    s = height / 720.0
    total = course.seconds(lecture)
    count = len(lecture["slides"])
    graph = ["%sconcat=n=%d:v=1:a=0,format=yuv420p,fps=%d[v0]"
             % ("".join("[%d:v]" % i for i in range(count)), count, FPS)]
    current, start = "v0", 0
    fig_w, fig_h = int(round(400 * s)) // 2 * 2, int(round(225 * s)) // 2 * 2
    for index, part in enumerate(lecture["slides"]):
        if part["figure"]:
            graph.append("%s,setpts=PTS+%d/TB[f%d]"
                         % (figure_source(part["figure"], fig_w, fig_h, part["seconds"]),
                            start, index))
            graph.append("[%s][f%d]overlay=x=W-%d:y=%d:eof_action=pass[v%d]"
                         % (current, index, int(round(480 * s)), int(round(410 * s)), index + 1))
            current = "v%d" % (index + 1)
        start += part["seconds"]
    if grain:
        graph.append("[%s]noise=alls=10:allf=t[grain]" % current)
        current = "grain"
    bar = max(2, int(round(6 * s)))
    graph.append("color=c=0xffcc33:s=%dx%d:r=%d[bar]" % (width, bar, FPS))
    clock = "%%{pts:gmtime:0:%%M\\:%%S} / %02d:%02d" % (total // 60, total % 60)
    graph.append("[%s][bar]overlay=x='-w+w*t/%d':y=H-%d:shortest=1,%s[out]"
                 % (current, total, bar,
                    drawtext(work, clock, int(round(22 * s)), "0xb0acc8",
                             "w-tw-%d" % int(round(80 * s)), "h-%d" % int(round(52 * s)),
                             expand=True)))
    return work.text_file(";\n".join(graph))


def even(value):
    return max(2, value // 2 * 2)


def small_settings(settings):
    """A file's settings for the small course: a quarter of the size, no grain,
    the fastest encoding."""
    width, height = settings["size"]
    return {"size": (even(width // 4), even(height // 4)), "crf": 35, "preset": "ultrafast",
            "light": settings.get("light", False)}


def video(work, item_id, name, variant, settings):
    lecture = course.LECTURES[item_id]
    width, height = settings["size"]
    total = course.seconds(lecture)
    slides = [slide_picture(work, name, index + 1, len(lecture["slides"]), part, (width, height))
              for index, part in enumerate(lecture["slides"])]
    sound = track(work, lecture)
    chapters = chapter_file(work, name, lecture)
    count = len(slides)
    script = video_graph(work, lecture, (width, height), settings.get("grain", False))

    if settings.get("bitrate"):
        rate = settings["bitrate"]
        quality = ["-preset", "superfast", "-b:v", "%dk" % rate, "-maxrate", "%dk" % (rate * 5 // 4),
                   "-bufsize", "%dk" % (rate * 2)]
    else:
        quality = ["-preset", settings.get("preset", "veryfast"), "-crf", str(settings["crf"])]
    if settings.get("light"):
        quality += ["-profile:v", "baseline", "-level", "3.0"]
    audio_rate = "64k" if settings.get("light") else "96k"

    def make(part):
        arguments = []
        for index, slide in enumerate(slides):
            arguments += ["-loop", "1", "-framerate", "1", "-t", str(lecture["slides"][index]["seconds"]),
                          "-i", slide]
        arguments += ["-i", sound, "-i", chapters, "-filter_complex_script", script,
                      "-map", "[out]", "-map", "%d:a" % count,
                      "-map_metadata", str(count + 1), "-map_chapters", str(count + 1),
                      "-c:v", "libx264"] + quality + [
                      "-g", str(GOP), "-pix_fmt", "yuv420p", "-flags:v", "+bitexact",
                      "-c:a", "aac", "-b:a", audio_rate, "-ar", "48000", "-ac", "2",
                      "-flags:a", "+bitexact", "-t", str(total),
                      "-fflags", "+bitexact", "-movflags", "+faststart", part]
        say("video %s%s: %dx%d, %d s" % (item_id, variant, width, height, total))
        ffmpeg(arguments, work.folder)
    return work.made("video", "mp4", [item_id, variant, settings, slides, sound, chapters, script],
                     make)


def audio(work, item_id, name):
    lecture = course.LECTURES[item_id]
    sound = track(work, lecture)
    chapters = chapter_file(work, name, lecture)

    def make(part):
        say("audio %s: %d s" % (item_id, course.seconds(lecture)))
        ffmpeg(["-i", sound, "-i", chapters, "-map", "0:a", "-map_metadata", "1",
                "-map_chapters", "1", "-c:a", "aac", "-b:a", "96k", "-ar", "48000", "-ac", "2",
                "-flags:a", "+bitexact", "-fflags", "+bitexact", "-movflags", "+faststart",
                "-f", "mp4", part], work.folder)
    return work.made("audio", "m4a", [item_id, sound, chapters], make)


def file_settings(item_id, small):
    """{variant: settings} of a lecture's video files."""
    files = course.LECTURES[item_id]["files"]
    return {variant: small_settings(settings) if small else settings for variant, settings in files.items()}


def media_streams(work, small):
    """Every media stream of the course: {item id: {variant: work file}}."""
    names = {entry["_id"]: entry["name"] for entry in course.items({})}
    streams = {}
    for item_id, lecture in course.LECTURES.items():
        if lecture.get("audio_only"):
            streams[item_id] = {"": audio(work, item_id, names[item_id])}
        else:
            streams[item_id] = {variant: video(work, item_id, names[item_id], variant, settings)
                                for variant, settings in file_settings(item_id, small).items()}
    return streams


def check_stream(path, item_id, variant, small):
    """The stream holds what the course document says: its picture size,
    sound, length and one chapter per slide."""
    lecture = course.LECTURES[item_id]
    probe = json.loads(run(["ffprobe", "-v", "error", "-show_streams", "-show_chapters",
                            "-show_format", "-of", "json", path]))
    kinds = {stream["codec_type"]: stream for stream in probe["streams"]}
    problems = []
    if "audio" not in kinds:
        problems.append("no sound")
    if lecture.get("audio_only"):
        if "video" in kinds:
            problems.append("a picture stream in an audio lecture")
    else:
        want = file_settings(item_id, small)[variant]["size"]
        got = (kinds.get("video", {}).get("width"), kinds.get("video", {}).get("height"))
        if tuple(want) != got:
            problems.append("picture %s, not %s" % (got, want))
    length = float(probe["format"]["duration"])
    if abs(length - course.seconds(lecture)) > 0.1:
        problems.append("%.2f s long, not %d s" % (length, course.seconds(lecture)))
    if [c["tags"].get("title") for c in probe["chapters"]] != [s["title"] for s in lecture["slides"]]:
        problems.append("chapters do not match the slides")
    if problems:
        raise SystemExit("make-demo-course: %s%s: %s" % (item_id, variant, "; ".join(problems)))


# --------------------------------------------------------------------------
# The course root.


def course_folder(out):
    return os.path.join(out, "root", course.LID, course.CID)


def place(source, target):
    """Copies a finished file into the root unless an equal one is there."""
    try:
        if os.path.getsize(target) == os.path.getsize(source) and \
                os.path.getmtime(target) >= os.path.getmtime(source):
            return
    except OSError:
        pass
    shutil.copyfile(source, target + ".part")
    os.replace(target + ".part", target)


def wrap(work, stream, item_id, target):
    """The .mave file: a version-3 header naming the item, then the stream."""
    header = mkmave.header(MAVE_VERSION, bytes.fromhex(item_id))
    try:
        with open(target, "rb") as existing:
            if existing.read(len(header)) == header and \
                    os.path.getsize(target) == len(header) + os.path.getsize(work.path(stream)) and \
                    os.path.getmtime(target) >= os.path.getmtime(work.path(stream)):
                return
    except OSError:
        pass
    with open(target + ".part", "wb") as out, open(work.path(stream), "rb") as source:
        out.write(header)
        shutil.copyfileobj(source, out)
    os.replace(target + ".part", target)


def keep_only(folder, names):
    for name in os.listdir(folder):
        if name not in names:
            os.remove(os.path.join(folder, name))


def manifest(sizes):
    header = mkmave.HEADER_LENGTHS[MAVE_VERSION]
    entries = []
    for entry in course.items(sizes):
        if entry["type"] == "seg":
            continue
        row = {"id": entry["_id"], "type": entry["type"], "name": entry["name"]}
        if entry["_id"] in course.LECTURES:
            row["files"] = {name: header + sizes.get(entry["_id"], {}).get(variant, 0)
                            for variant, name in course.file_names(entry["_id"]).items()}
        entries.append(row)
    return {
        "link": course.link(),
        "server_host": course.SERVER_HOST,
        "cdn_domain": course.CDN_DOMAIN,
        "lid": course.LID,
        "cid": course.CID,
        "course": os.path.join("root", course.LID, course.CID, "course.json"),
        "items": entries,
        "rules": course.slow_rules(),
    }


def write_documents(out, sizes):
    folder = course_folder(out)
    os.makedirs(folder, exist_ok=True)
    write_if_changed(os.path.join(folder, "course.json"), json_bytes(course.document(sizes)))
    write_if_changed(os.path.join(out, "demo.json"), json_bytes(manifest(sizes)))


def tool_versions():
    return [run(["ffmpeg", "-version"]).splitlines()[0],
            run(["espeak-ng", "--version"]).splitlines()[0]]


def intact(out, salt):
    """The root was made from these sources and nobody has changed its files
    since (as far as their sizes tell)."""
    folder = course_folder(out)
    try:
        with open(os.path.join(out, "made.stamp")) as source:
            if source.read().strip() != salt:
                return False
        with open(os.path.join(out, "demo.json"), encoding="utf-8") as source:
            listed = json.load(source)
        if os.path.getsize(os.path.join(folder, "course.json")) == 0:
            return False
        for entry in listed["items"]:
            for name, size in entry.get("files", {}).items():
                if os.path.getsize(os.path.join(folder, "media", name)) != size:
                    return False
        return all(os.path.getsize(os.path.join(folder, "images", name)) > 0
                   for name in course.PICTURES)
    except (OSError, ValueError, KeyError):
        return False


def build(out, small):
    salt = digest([file_digest(SOURCES), tool_versions(), "small" if small else "full"])
    if intact(out, salt):
        say("up to date: %s" % out)
        return
    stamp = os.path.join(out, "made.stamp")
    began = time.monotonic()
    work = Work(os.path.join(out, "work"), salt)
    folder = course_folder(out)
    media_folder = os.path.join(folder, "media")
    image_folder = os.path.join(folder, "images")
    os.makedirs(media_folder, exist_ok=True)
    os.makedirs(image_folder, exist_ok=True)

    streams = media_streams(work, small)
    sizes = {}
    for item_id, variants in streams.items():
        names = course.file_names(item_id)
        sizes[item_id] = {}
        for variant, stream in variants.items():
            check_stream(work.path(stream), item_id, variant, small)
            wrap(work, stream, item_id, os.path.join(media_folder, names[variant]))
            sizes[item_id][variant] = os.path.getsize(work.path(stream))
    keep_only(media_folder, {name for item_id in streams
                             for name in course.file_names(item_id).values()})

    tracks = {item_id: track(work, lecture) for item_id, lecture in course.LECTURES.items()}
    images = pictures(work, tracks)
    assert sorted(images) == sorted(course.PICTURES)
    for name, made in images.items():
        place(work.path(made), os.path.join(image_folder, name))
    keep_only(image_folder, set(images))

    write_documents(out, sizes)
    work.prune()
    with open(stamp + ".part", "w") as mark:
        mark.write(salt + "\n")
    os.replace(stamp + ".part", stamp)
    total = sum(os.path.getsize(os.path.join(base, name))
                for base in (media_folder, image_folder) for name in os.listdir(base))
    say("made %s in %.0f s: %.1f MB of media and pictures"
        % (out, time.monotonic() - began, total / 1e6))


def main():
    parser = argparse.ArgumentParser(description="Build the demo course root.")
    parser.add_argument("--json-only", action="store_true",
                        help="write course.json (media sizes 0) and demo.json, no media")
    parser.add_argument("--small", action="store_true",
                        help="the same course with small, quickly made videos (for the tests)")
    parser.add_argument("out", help="output folder; the course root is its root/")
    options = parser.parse_args()
    out = os.path.abspath(options.out)
    os.makedirs(out, exist_ok=True)
    if options.json_only:
        # The documents no longer describe the media: the next full run remakes them.
        try:
            os.remove(os.path.join(out, "made.stamp"))
        except FileNotFoundError:
            pass
        write_documents(out, {})
        return 0
    build(out, options.small)
    return 0


if __name__ == "__main__":
    sys.exit(main())
