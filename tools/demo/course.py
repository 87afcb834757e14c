"""What the demo course says and shows: identifiers, items, slides with their
narration, chapter marks, texts, questions and pictures. make_course.py turns
it into a course root for the course server; tests/test_demo_course.cpp pins
the identifiers and the structure.

Every slide lasts a whole number of seconds, so the chapter marks (one per
slide, named after it) are exact and the course document is known before any
media is made. The narration of a slide must fit its slot; the generator
speeds a narration up a little when it does not, and fails when that is not
enough.
"""

SERVER_HOST = "app.marendo.example"
CDN_DOMAIN = "cdn.marendo.example"

LID = "de30000000000000000000e1"
CID = "de30000000000000000000f1"


def link():
    """The course link a user pastes to add the course."""
    return "https://%s/%s/%s" % (SERVER_HOST, LID, CID)


def ident(role):
    return "de30" + "0" * 18 + role


SEGMENT_IDS = [ident("a1"), ident("a2"), ident("a3")]
WELCOME = ident("b1")        # 720p video, small: plays while it downloads
HOW_TO = ident("b2")         # text with pictures
FARSI_GUIDE = ident("b3")    # Farsi text with a picture
WARM_UP = ident("b4")        # online exam
STORAGE = ident("b5")        # 1080p video with a low-complexity "L" file
LISTENING = ident("b6")      # audio lecture with its picture
CHECKPOINT = ident("b7")     # timed exam, prerequisite of what follows
STREAMING = ident("b8")      # 720p video, large; the demo server trickles it
SUMMARY = ident("b9")        # text ("dls") with a picture

# The content hosts (mask bits 0 and 2: dl0, dl1, dl4, dl5) of both files.
HOSTS = 5

# Bytes per second at which the demo server serves the large lecture: slower
# than it plays, so its loading indicator and the growing downloaded part of
# the seek slider can be watched.
SLOW_RATE = 160000

COURSE_PICTURE = "demo-course.png"
AUDIO_PICTURE = "demo-audio.png"
MAP_PICTURE = "demo-course-map.png"
MAP_PICTURE_FA = "demo-course-map-fa.png"
FRAMES_PICTURE = "demo-frames.png"
SUMMARY_PICTURE = "demo-summary.png"
ASPECT_PICTURE = "demo-q-aspect.png"

PICTURES = [COURSE_PICTURE, AUDIO_PICTURE, MAP_PICTURE, MAP_PICTURE_FA, FRAMES_PICTURE,
            SUMMARY_PICTURE, ASPECT_PICTURE]

COURSE_NAME = "Digital Media Basics"
COURSE_NAME_FA = "مبانی رسانه‌ی دیجیتال"

INFO = {
    "name": COURSE_NAME,
    "desc": "<p>How pictures and sound become files you can stream: frames, codecs, "
            "sampling and delivery. Three short lectures, a listening session, "
            "reading in English and Farsi, and two quizzes.</p>",
    "img": COURSE_PICTURE,
}


def slide(title, bullets, seconds, narration, figure=None):
    return {"title": title, "bullets": bullets, "seconds": seconds,
            "narration": narration, "figure": figure}


# Lectures. "size" is the picture size of each file ("L": the low-complexity
# file); "grain" adds moving film grain, so that the file is as large as a
# filmed lecture of that length would be.
LECTURES = {
    WELCOME: {
        "voice": "en-us+m3",
        "files": {"": {"size": (1280, 720), "crf": 28}},
        "slides": [
            slide("Welcome", [
                "A short course on digital video and sound",
                "Three segments, each a few minutes long",
                "Lectures, a listening session, reading and quizzes",
            ], 14, "Welcome to Digital Media Basics. This is a short course about how video "
                   "and sound are stored, compressed and delivered to your computer. It has "
                   "three segments, and each one takes only a few minutes."),
            slide("What you will learn", [
                "How a video is built from frames",
                "How sound becomes numbers",
                "How media travels over a network",
            ], 14, "You will learn how a video is built from a series of still frames, how "
                   "sound is turned into numbers by sampling, and how a file travels over a "
                   "network while you are already watching it."),
            slide("How the course works", [
                "Watch the lectures in order",
                "Read the short notes between them",
                "Jump to any slide with the chapter marks",
            ], 13, "Watch the lectures in order, and read the short notes between them. Each "
                   "lecture has chapter marks on its seek bar, so you can jump back to any "
                   "slide you want to hear again."),
            slide("The checkpoint", [
                "A short timed quiz ends segment two",
                "Pass it to open segment three",
                "Missed it? Try again after a minute",
            ], 13, "At the end of the second segment there is a short timed quiz. Passing it "
                   "opens the third segment. If you do not pass, take a short break, and try "
                   "again after a minute."),
            slide("Let's begin", [
                "Read: How to use this course",
                "Then take the warm-up quiz",
            ], 11, "That is all you need to know. Start with the notes called How to use this "
                   "course, and then try the warm-up quiz. Enjoy the course!"),
        ],
    },
    STORAGE: {
        "voice": "en-gb+f2",
        "files": {"": {"size": (1920, 1080), "crf": 25},
                  "L": {"size": (640, 360), "crf": 30, "light": True}},
        "slides": [
            slide("Frames", [
                "A video is a series of still pictures",
                "25 or more of them every second",
                "Each picture is a grid of pixels",
            ], 14, "A video is a series of still pictures called frames. When twenty five or "
                   "more frames are shown every second, our eyes see smooth motion. Each frame "
                   "is a grid of coloured dots, the pixels.", figure="motion"),
            slide("Resolution", [
                "1280 × 720 pixels: 720p",
                "1920 × 1080 pixels: 1080p",
                "More pixels: more detail, more data",
            ], 18, "The size of that grid is the resolution. A frame of twelve hundred and "
                   "eighty by seven hundred and twenty pixels is called seven twenty p. "
                   "Nineteen twenty by ten eighty is called ten eighty p. More pixels show "
                   "more detail, but they also need more data."),
            slide("Colour", [
                "Brightness and two colour values",
                "Colour is kept at lower detail",
                "Our eyes notice brightness most",
            ], 14, "Pixels are usually stored as brightness plus two colour values. Because "
                   "our eyes notice brightness far more than colour, the colour is kept at a "
                   "lower resolution, which saves a lot of space.", figure="bars"),
            slide("Compression", [
                "Key frames are stored whole",
                "Other frames store only what changed",
                "A codec such as H.264 does the work",
            ], 17, "Storing every frame whole would need far too much space. So a codec, such "
                   "as H dot two six four, stores a key frame completely, and for the frames "
                   "that follow it stores only what has changed. That is why a still slide "
                   "costs almost nothing."),
            slide("Two versions of this lecture", [
                "Normal: full high definition",
                "Light: a smaller picture for slower computers",
                "Choose low complexity in the settings",
            ], 14, "This lecture comes in two versions. The normal version is in full high "
                   "definition. A lighter version, with a smaller picture, plays well on "
                   "slower computers. You can choose the light version in the settings."),
        ],
    },
    LISTENING: {
        "voice": "en-us+f4",
        "audio_only": True,
        "slides": [
            slide("Sound is a wave", [], 12,
                  "Sound is a wave of changing air pressure. A microphone turns that wave "
                  "into a changing voltage, and a computer measures that voltage many times "
                  "every second."),
            slide("Sampling", [], 13,
                  "Each measurement is called a sample. Music on a compact disc uses forty "
                  "four thousand one hundred samples every second, and video files often "
                  "use forty eight thousand."),
            slide("Bit depth", [], 13,
                  "Each sample is stored as a number. With sixteen bits per sample there are "
                  "more than sixty five thousand possible levels, enough for very quiet and "
                  "very loud sounds."),
            slide("Compressing sound", [], 12,
                  "Like video, sound is compressed. A codec such as A A C leaves out what we "
                  "cannot hear well, and makes files about ten times smaller."),
            slide("Listen again", [], 11,
                  "Use the chapter marks on the seek bar to hear any part again. When you "
                  "are ready, take the checkpoint quiz at the end of this segment."),
        ],
    },
    STREAMING: {
        "voice": "en-us+m7",
        "files": {"": {"size": (1280, 720), "bitrate": 1800, "grain": True}},
        "slides": [
            slide("Playing while downloading", [
                "Playing starts before the file is complete",
                "The player reads the part that has arrived",
                "The rest keeps coming in the background",
            ], 13, "When you press play, the player does not wait for the whole file. It "
                   "starts with the part that has already arrived, while the rest keeps "
                   "downloading in the background."),
            slide("The buffer", [
                "A reserve of data for small delays",
                "A slow network empties the reserve",
                "The player waits and shows a loading circle",
            ], 16, "To ride out small delays, the player keeps some data in reserve, called "
                   "the buffer. When the network is slower than the video, the buffer runs "
                   "empty, and the player has to wait. You see a loading circle while it "
                   "refills."),
            slide("The seek bar", [
                "A lighter band shows what has arrived",
                "Jump anywhere inside it at once",
                "Downloads go on where they stopped",
            ], 16, "Look at the seek bar. A lighter band shows how much of the lecture has "
                   "already arrived. You can jump anywhere inside that band at once. If you "
                   "stop, the download later goes on exactly where it left off."),
            slide("Downloading ahead", [
                "Queue a lecture for download",
                "Let big files download at night",
                "Watch later without any waiting",
            ], 13, "On a slow connection you can also queue a lecture for download, and even "
                   "let downloads run only at night. Later you watch it without any waiting "
                   "at all."),
            slide("Several servers", [
                "Files come from content servers",
                "The player tries the next one if one fails",
                "Nothing downloaded is ever lost",
            ], 13, "Media files come from several content servers. If one of them fails, the "
                   "player simply tries the next one, and nothing that has already been "
                   "downloaded is lost."),
            slide("Well done", [
                "You have finished the last lecture",
                "Read the summary for next steps",
            ], 11, "Well done. You have reached the end of the last lecture. Read the summary "
                   "for a few ideas on where to go next. Thank you for watching."),
        ],
    },
}

HOW_TO_TEXT = (
    "<p>This course has three segments. Work through them in order: each one builds on the "
    "one before.</p>"
    "<img src=\"/img/" + MAP_PICTURE + "\"/>"
    "<h3>Lectures</h3>"
    "<p>Every lecture is a set of slides with spoken narration. The marks on the seek bar are "
    "the slides: click one to jump there. The first lecture is small and starts at once; the "
    "last one is large, so you can watch it arrive while it plays.</p>"
    "<h3>Reading</h3>"
    "<p>Notes like these sit between the lectures. They are short and have pictures, like "
    "these four frames of a test video:<br/>"
    "<img src=\"/img/" + FRAMES_PICTURE + "\"/></p>"
    "<h3>Quizzes</h3>"
    "<ul>"
    "<li><b>Warm-up quiz</b>: three questions; the course server is asked before it "
    "starts.</li>"
    "<li><b>Checkpoint quiz</b>: four questions in two minutes. You need 75% to pass, and "
    "passing opens the third segment. After a miss you can try again one minute later.</li>"
    "</ul>"
)

FARSI_TEXT = (
    "<p>این دوره در سه بخش، به زبان ساده نشان می‌دهد که ویدیو و صدا چگونه ذخیره، فشرده و "
    "پخش می‌شوند.</p>"
    "<img src=\"/img/" + MAP_PICTURE_FA + "\"/>"
    "<p>در بخش اول با ساختار دوره آشنا می‌شوید. بخش دوم درباره‌ی فریم‌ها، وضوح تصویر و "
    "نمونه‌برداری صدا است و با یک آزمون زمان‌دار پایان می‌یابد. با قبول شدن در این آزمون، "
    "بخش سوم باز می‌شود.</p>"
    "<p>درس‌ها به زبان انگلیسی هستند. روی نوار پیشرفت، نشانه‌های فصل‌ها را می‌بینید؛ با "
    "کلیک روی هر نشانه به همان اسلاید می‌روید.</p>"
)

SUMMARY_TEXT = (
    "<p>You have seen how video and sound are stored and delivered:</p>"
    "<ul>"
    "<li>A video is a series of frames; a codec stores key frames whole and only the "
    "changes in between.</li>"
    "<li>Sound is sampled thousands of times a second and compressed with a codec such as "
    "AAC.</li>"
    "<li>A player can start while a file is still arriving, and keeps a buffer for slow "
    "networks.</li>"
    "</ul>"
    "<img src=\"/img/" + SUMMARY_PICTURE + "\"/>"
    "<h3>Where to go next</h3>"
    "<p>Play the light version of the second lecture (low complexity in the settings), "
    "queue the last lecture for download, and compare how the seek bar fills.</p>"
    "<pre>frame rate    25 frames per second\n"
    "resolution    1280 × 720 and 1920 × 1080\n"
    "sound         AAC, 48,000 samples per second</pre>"
)


def question(role, text, options, picture=None):
    item = {"_id": ident(role), "desc": text, "opts": options}
    if picture:
        item["img"] = picture
    return item


# The exam page speaks Persian and runs right to left, as the courses this
# program is made for do; so do the demo's questions.
WARM_UP_QUESTIONS = [
    question("c1", "ویدیو از چه ساخته شده است؟", [
        "دنباله‌ای از تصویرهای ثابت به نام فریم",
        "یک عکس بلند",
        "فهرستی از صداها",
        "متنی که پخش‌کننده می‌نویسد",
    ]),
    question("c2", "کدام عدد می‌گوید در هر ثانیه چند تصویر نشان داده می‌شود؟", [
        "نرخ فریم", "نرخ نمونه‌برداری", "عمق بیت", "اندازه‌ی فایل",
    ]),
    question("c3", "با چه چیزی می‌توان مستقیم به یکی از اسلایدهای درس رفت؟", [
        "نشانه‌های فصل روی نوار پیمایش",
        "کنترل صدا",
        "نام فایل",
        "شبکه‌ی سریع‌تر",
    ]),
]

CHECKPOINT_QUESTIONS = [
    question("c4", "کدام فریم‌ها را می‌توان بدون هیچ فریم دیگری رمزگشایی کرد؟", [
        "فریم‌های کلیدی",
        "فریم‌هایی که فقط تغییرها را نگه می‌دارند",
        "آخرین فریم فایل",
        "فریم‌های بی‌صدا",
    ]),
    question("c5", "تصویر، فریمی ۱۹۲۰ در ۱۰۸۰ پیکسلی را نشان می‌دهد. نسبت ابعاد آن چیست؟",
             ["16:9", "4:3", "1:1", "21:9"], picture=ASPECT_PICTURE),
    question("c6", "موسیقی روی لوح فشرده در هر ثانیه چند نمونه دارد؟", [
        "۴۴٬۱۰۰", "۲۵", "۱٬۰۰۰", "۱٬۰۰۰٬۰۰۰",
    ]),
    question("c7", "کدک چه کار می‌کند؟", [
        "رسانه را فشرده می‌کند و برای پخش بازمی‌گرداند",
        "نوار پیمایش را می‌کشد",
        "زبان برنامه را انتخاب می‌کند",
        "سرعت شبکه را اندازه می‌گیرد",
    ]),
]


def chapters(lecture):
    marks, start = [], 0
    for part in lecture["slides"]:
        marks.append({"name": part["title"], "time": start})
        start += part["seconds"]
    return marks


def seconds(lecture):
    return sum(part["seconds"] for part in lecture["slides"])


def file_names(item_id):
    """The media files of a lecture, by variant ("" or "L")."""
    lecture = LECTURES[item_id]
    variants = [""] if lecture.get("audio_only") else list(lecture["files"])
    return {variant: item_id + variant + ".mave" for variant in variants}


def media(item_id, kind, name, desc, sizes, picture=None):
    """A media item; sizes maps a variant ("" or "L") to its media bytes."""
    lecture = LECTURES[item_id]
    has_light = "L" in file_names(item_id)
    item = {
        "_id": item_id, "type": kind, "name": name, "desc": desc, "stat": 1,
        "time": seconds(lecture) * 1000,
        "size": [sizes.get("", 0), sizes.get("L", 0)],
        "cdn": [HOSTS, HOSTS if has_light else 0],
        "items": chapters(lecture),
    }
    if picture:
        item["img"] = picture
    return item


def text(item_id, kind, name, desc, minutes, body, pictures):
    return {"_id": item_id, "type": kind, "name": name, "desc": desc, "stat": 1,
            "time": minutes, "text": body, "imgs": pictures}


def exam(item_id, name, desc, settings, questions):
    return {"_id": item_id, "type": "exm", "name": name, "desc": desc, "stat": 1,
            "exam": settings, "items": questions}


def segment(index, name, desc):
    return {"_id": SEGMENT_IDS[index], "type": "seg", "name": name, "desc": desc, "stat": 1}


def items(sizes):
    """The course's item array; sizes maps an item id to {variant: media bytes}
    (an item without sizes gets 0)."""
    def size_of(item_id):
        return sizes.get(item_id, {})

    return [
        segment(0, "Getting started",
                "<p>A welcome lecture, notes in English and Farsi, and a warm-up quiz.</p>"),
        media(WELCOME, "vid", "Welcome to Digital Media Basics",
              "<p>What the course covers and how it works. Small: it starts at once.</p>",
              size_of(WELCOME)),
        text(HOW_TO, "txt", "How to use this course",
             "<p>Lectures, reading and quizzes, with a map of the course.</p>",
             3, HOW_TO_TEXT, [MAP_PICTURE, FRAMES_PICTURE]),
        text(FARSI_GUIDE, "txt", "راهنمای فارسی دوره",
             "<p>معرفی دوره و بخش‌های آن به زبان فارسی.</p>",
             2, FARSI_TEXT, [MAP_PICTURE_FA]),
        exam(WARM_UP, "Warm-up quiz",
             "<p>Three easy questions. The course server is asked before the quiz starts.</p>",
             {"time": 5, "mark": 50, "wait": 2, "preq": 0, "online": 1},
             WARM_UP_QUESTIONS),
        segment(1, "Pictures and sound",
                "<p>How frames and samples are stored, and a timed checkpoint quiz.</p>"),
        media(STORAGE, "vid", "How video is stored",
              "<p>Frames, resolution, colour and compression, in full HD; a light version "
              "is there for slower computers.</p>",
              size_of(STORAGE)),
        media(LISTENING, "aud", "Listening: how sound is sampled",
              "<p>An audio lecture on sampling, bit depth and compressing sound.</p>",
              size_of(LISTENING), picture=AUDIO_PICTURE),
        exam(CHECKPOINT, "Checkpoint quiz",
             "<p>Four questions in two minutes; 75% opens the last segment.</p>",
             {"time": 2, "mark": 75, "wait": 1, "preq": 1, "online": 0},
             CHECKPOINT_QUESTIONS),
        segment(2, "Going further",
                "<p>Streaming over real networks. Opens when the checkpoint quiz is "
                "passed.</p>"),
        media(STREAMING, "vid", "Streaming over real networks",
              "<p>Buffering, the seek bar and downloading ahead. A large file that arrives "
              "slowly, so you can watch it load.</p>",
              size_of(STREAMING)),
        text(SUMMARY, "dls", "Summary and next steps",
             "<p>What the course covered, and what to try next.</p>",
             2, SUMMARY_TEXT, [SUMMARY_PICTURE]),
    ]


def document(sizes):
    """course.json for the course server."""
    return {"info": INFO, "data": items(sizes)}


def slow_rules():
    """Course server rules for the demo: the large lecture trickles in."""
    return [{"name": "demo: slow lecture",
             "path": "/%s/%s/%s.mave" % (LID, CID, STREAMING),
             "rate": SLOW_RATE}]
