#!/usr/bin/env python3
"""Writes the seed corpora in fuzz/corpus/<target>/ from the cases of the test tables.

Run again after changing a table here; the fuzzers add what they find to their own working
corpora (build/fuzz/corpus), not to these folders. Regression inputs for faults found are kept
beside the seeds as fuzz/corpus/<target>/regression-*.
"""
import hashlib
import io
import json
import os
import struct
import tarfile
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.join(os.path.dirname(here), "corpus")


def write(target, cases):
    folder = os.path.join(corpus, target)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.startswith("seed-"):
            os.remove(os.path.join(folder, name))
    for case in cases:
        data = case.encode() if isinstance(case, str) else bytes(case)
        name = "seed-" + hashlib.sha1(data).hexdigest()[:16]
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def compact(value):
    return json.dumps(value, separators=(",", ":"))


# tests/app/SingleInstanceTest.cpp: reopen, files and URLs, frames back to back.
def frame(payload):
    data = payload.encode() if isinstance(payload, str) else payload
    return struct.pack(">I", len(data)) + data


write("instance_message", [
    frame('{"reopen":true}'),
    frame(compact({"open": ["/home/me/Videos/clip.mov", "ovalith://open?path=/home/me/a.png"]})),
    frame('{"reopen":true}') + frame('{"open":["file:///tmp/x.gif"]}'),
    frame('{"open":[]}'),
    frame('{"open":[""]}'),
    frame('{"reopen":true,"open":["/a"]}'),
    frame("not json"),
    struct.pack(">I", 0),
    struct.pack(">I", (1 << 20) + 1) + b"{",
    frame('{"open":["/a"]}')[:9],
])

# tests/engine/VideoProgressTest.cpp: the first byte is kind | duration << 2 (video, 180 s is
# 0x14; GIF, 180 s is 0x15).
video = [
    "frame=   45 fps= 12 q=28.0 size=     256kB time=00:01:30.50 bitrate= 123.4kbits/s ",
    "time=00:01:30.50", "  time=01:00:00.00  ", "time=00:00:18.00 then time=00:00:36.00",
    "time=N/A bitrate=N/A time=00:00:18.00", "time=00:18.00", "time=00:00:18.00=1",
    "time=00:00:1x", "time=00:00:18.00\n", "time=00:00:inf", "time=00:00:", "time= 00:00:18.00",
    "creation_time=00:00:18.00 size=1kB", "frame=1\ttime=00:00:18.00",
    "speed=1x \u2713 time=00:00:18.00", "time=-00:00:01.5", "time=+.5:1.:00",
]
bars = ["##########..........", "Frame 3 ####...", "", "####"]
write("progress", [bytes([0x14]) + v.encode() for v in video] +
      [b"\x14time=00:00:18.00 \xff\xfe", b"\x18time=00:00:15.00"] +
      [bytes([0x15]) + b.encode() for b in bars] + [bytes([0x16]) + b"#.#.", b"\x17####"])

# tests/tools/ChecksumListTest.cpp
a, b, c = "a" * 64, "b" * 64, "c" * 64
write("checksums", [
    a + "  ffmpeg.7z\n" + "B" * 64 + " *binaries/pngquant.tar.bz2\r\n# comment\n\nnot a checksum"
    "  gifski.zip\n" + c[:63] + "  short.zip\n" + "g" * 64 + "  nothex.zip\n" + c + "  gifski.zip\n",
    "<html>Not Found</html>",
    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  abc\n",
    "ffmpeg.7z\npngquant.tar.bz2\n.\n..\n",
])

# tests/automation/WatchSettingTest.cpp
stored = {"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "folder": "/home/me/Downloads",
          "fileType": "video", "imageQuality": "good", "videoQuality": "Medium",
          "videoFormat": "webm", "removeAudio": True, "preserveTransparency": False,
          "outputFolder": "custom", "customOutputFolder": "/home/me/out"}
full = dict(stored, fileType="all", imageQuality="high", imageFormat="same", videoQuality="High",
            videoFormat="same", removeAudio=False, outputFolder="same", customOutputFolder="",
            removeFileAfterCompression=False, videoDimension="same", imageDimension="same",
            outputFileNameFormat="")
write("watch_settings", [
    compact([stored]), compact([full]), compact([stored, full]),
    compact([dict(stored, videoQuality="Ultra HD")]), compact([dict(stored, fileType="gif")]),
    compact([dict(stored, removeAudio="true")]), compact([dict(stored, imageDimension="tiny")]),
    compact([dict(stored, outputFileNameFormat=None)]), "[1]", "[{", "{}", "",
    compact([{"id": "A", "folder": "/home/me/Downloads", "fileType": "all"}]),
])

# tests/history/CompressionHistoryTest.cpp and CompressionHistoryStoreTest.cpp
def record(id_, percentage=0.75):
    return {"id": id_, "fileName": "/home/u/Movies/clip 1.mp4", "originalSize": "2 MB",
            "compressedSize": "500 kB", "reducedSize": "1.5 MB", "timeTaken": "3 seconds",
            "reducePercentage": percentage}


no_percentage = {k: v for k, v in record("b").items() if k != "reducePercentage"}
write("history", [
    compact([record("a"), record("b", -0.25), record("c", 1)]), "[]", "", "not json",
    '{"id":"a"}', "[1]", "[" + compact(record("a")) + "," + compact(no_percentage) + "]",
    "[" + compact(record("a")) + ",null]",
    compact([record("a")]) + " ," + compact(record("half")),  # an append cut short
    "[" + compact(record("a")) + " ," + compact(record("b")) + "]",  # an append done
    "[\n" + json.dumps(record("old-1"), indent=4) + ",\n",
    '[{"id":"1","fileName":"/a.png"}]', '[{"id":"half a record"}]',
    "  [ " + compact(record('quote " and \\ and { [')) + " ]  \n",
])

# tests/cli/CompressOptionsTest.cpp: the first byte picks the option (in the order of
# CompressOptions::all(); one past the last is --set), the second switches a flag off.
# 0 -q, 1 --video-quality, 2 --gif-quality, 3 --image-quality, 4 --video-format,
# 5 --image-format, 6 --resolution, 7 --image-size, 8 --gif-size, 9 --codec, 10 --max-fps,
# 11 --output-folder, 12 --name-format, 13 --remove-input, 14 --keep-metadata,
# 15 --remove-audio, 16 --set.
cli = [(0, "med"), (0, "Medium"), (0, "ultraHD"), (0, "h"), (0, ""), (0, "  good "),
       (0, "acceptable"), (1, "Full HD"), (2, "hi"), (3, "high"), (3, "ultraHD"), (4, "gif"),
       (4, "WebM"), (5, "jpg"), (5, "WebP"), (6, "720p"), (6, "Full HD"), (6, "4K"), (7, "50%"),
       (7, "threeQuarters"), (8, "half"), (9, "libx265"), (10, "thirdty"), (10, "30"),
       (11, "out"), (11, ""), (11, "/etc/passwd"), (12, "_small"), (12, "{date}/x"), (13, ""),
       (15, "")]
sets = ["videoQuality=Good", "videoQuality=fullhd", "removeAudio=true", "removeAudio=maybe",
        "=x", "noSuchKey=1", "customOutputFolder=/tmp/out", "customOutputFolder=rel",
        "outputFileNameFormat=_{timestamp}", "outputFileNameFormat=a/b", "videoCompressed=12",
        "videoCompressed=1.5", "watchSettings=[]", "toolServerURL=https://example.org/"]
write("cli_options", [bytes([i, 0]) + v.encode() for i, v in cli] +
      [bytes([14, 1])] + [bytes([16, 0]) + s.encode() for s in sets])

# tests/automation/DeeplinkParserTest.cpp ("~" is the target's home folder)
with open(os.path.join(os.path.dirname(here), "..", "tests", "automation",
                       "DeeplinkParserTest.cpp"), encoding="utf-8") as f:
    import re
    urls = sorted(set(re.findall(r'"((?:ovalith|file|OVALITH|Ovalith)[^"]*)"', f.read())))
write("deeplink", urls + ["ovalith://OPEN?path=~/a.mov", "ovalith://import?path=~/a.png|~/Pics",
                          "file:///~/a.mov", "file://localhost~/b.gif", "https://x/?path=~/a.mov",
                          "ovalith://open?path=~/Pics&outputFolder=in-link/new"])

# tests/settings/PreferencesTest.cpp and PreferenceStoreTest.cpp: the first byte picks whether
# a write follows (0 mod 8); the rest is a value for every codec and, whole, the settings file.
ini = """[General]
videoQuality=Good
targetVideoFPS=thirdty
outputImageFormat=webp
removeAudio=true
thumbnailPreviewLimit=40
outputFileNameFormat=_small
customOutputFolder=/home/me/out
videoCompressed=12
watchSettings="[{\\"id\\":\\"A\\",\\"folder\\":\\"/home/me/in\\"}]"
"""
values = ["ultra", "Custom (28)", "Ultra HD", "thirty", "JPG", "maybe", "lots", "acceptable",
          "medium", "_small", " true ", "0", "-12", "9223372036854775807", "fullHD", "High",
          "thirdty", "webp", "half", "libx265", "custom"]
write("preferences", [b"\x00" + ini.encode(), b"\x01" + ini.encode(),
                      b"\x00[General]\nvideoQuality=a, b\nremoveAudio=@Invalid()\n",
                      b"\x00videoQuality=Good\n[Other]\nvideoQuality=High\n",
                      b"\x00[General]\nname\\with\\backslash=1\n%3D=\\x41\n"] +
      [b"\x01" + v.encode() for v in values])


# tests/tools/ArchiveExtractorTest.cpp: the same entries in each format.
def tar_bytes(entries, mode):
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode=mode) as tar:
        for kind, path, value in entries:
            info = tarfile.TarInfo(path)
            info.mtime = 0
            if kind == "file":
                info.size, info.mode = len(value), 0o755
                tar.addfile(info, io.BytesIO(value))
            elif kind == "dir":
                info.type, info.mode = tarfile.DIRTYPE, 0o755
                tar.addfile(info)
            elif kind == "symlink":
                info.type, info.linkname = tarfile.SYMTYPE, value
                tar.addfile(info)
            elif kind == "hardlink":
                info.type, info.linkname = tarfile.LNKTYPE, value
                tar.addfile(info)
            elif kind == "fifo":
                info.type = tarfile.FIFOTYPE
                tar.addfile(info)
    return out.getvalue()


def zip_bytes(entries):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        for kind, path, value in entries:
            info = zipfile.ZipInfo(path, date_time=(1980, 1, 1, 0, 0, 0))
            if kind == "file":
                info.external_attr = (0o100755 << 16)
                z.writestr(info, value)
            elif kind == "symlink":
                info.external_attr = (0o120777 << 16)
                z.writestr(info, value)
            elif kind == "dir":
                info.filename = path.rstrip("/") + "/"
                info.external_attr = (0o40755 << 16)
                z.writestr(info, b"")
    return out.getvalue()


tool = [("dir", "tool", None), ("file", "tool/bin/tool", b"#!/bin/sh\n"),
        ("file", "tool/README", b"read me"), ("symlink", "tool/current", "bin/tool")]
bad = [
    [("file", "good", b"x"), ("file", "../escaped", b"x")],
    [("file", "good", b"x"), ("file", "a/../../escaped", b"x")],
    [("file", "good", b"x"), ("file", "/tmp/escaped", b"x")],
    [("file", "good", b"x"), ("symlink", "link", "/etc")],
    [("file", "good", b"x"), ("symlink", "a/link", "../../escaped")],
    [("file", "good", b"x"), ("hardlink", "link", "../escaped")],
    [("file", "good", b"x"), ("hardlink", "link", "good")],
    [("file", "pngquant/extra", b"new"), ("file", "pngquant/pngquant", b"theirs")],
    [("file", "ffmpeg/ffmpeg", b"x"), ("fifo", "ffmpeg/pipe", None)],
    [("symlink", "ffmpeg", "."), ("file", "ffmpeg/x", b"x")],
]
archives = []
for entries in [tool] + bad:
    archives.append(tar_bytes(entries, "w"))
    archives.append(tar_bytes(entries, "w:bz2"))
    archives.append(zip_bytes([e for e in entries if e[0] != "hardlink" and e[0] != "fifo"]))
archives += [tar_bytes(tool, "w:gz"), tar_bytes(tool, "w:xz"), b"this is not an archive",
             zip_bytes([])]
write("archive", archives)
import subprocess
import tempfile
with tempfile.TemporaryDirectory() as build:
    program = os.path.join(build, "sevenzip_seeds")
    subprocess.run(["cc", "-o", program, os.path.join(here, "sevenzip_seeds.c"), "-larchive"],
                   check=True)
    subprocess.run([program, os.path.join(corpus, "archive")], check=True)
for name in os.listdir(os.path.join(corpus, "archive")):
    if name.startswith("seed-7z-"):  # named by content, as the others are
        old = os.path.join(corpus, "archive", name)
        with open(old, "rb") as f:
            data = f.read()
        os.rename(old, os.path.join(corpus, "archive",
                                    "seed-" + hashlib.sha1(data).hexdigest()[:16]))
