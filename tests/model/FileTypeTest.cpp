#include "model/FileType.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Names that cameras, recorders, discs and downloads give video files. Several of them mean
// something else to the MIME database (".ts" a Qt translation, ".mod" tracker music, ".mjpeg"
// a JPEG image) or nothing at all (".m2v", ".tod"): a media compressor reads them as video.
TEST(FileTypeClassification, CommonVideoNamesAreVideosWhateverTheMimeDatabaseSays) {
    const char* names[] = {
        "recording.ts",     "RECORDING.TS", "clip.m2v",   "clip.M2V",   "lecture.asf",
        "VTS_01_1.VOB",     "00000.MTS",    "00001.mts",  "00002.m2ts", "00003.M2TS",
        "show.m2t",         "MOV001.MOD",   "MOV002.TOD", "clip.mpe",   "clip.m1v",
        "clip.mpv",         "clip.f4v",     "clip.3g2",   "clip.divx",  "clip.ogm",
        "clip.mxf",         "clip.dv",      "clip.mjpeg", "clip.rmvb",  "clip.rm",
        "holiday.clip.mov",
    };
    for (const char* name : names)
        EXPECT_EQ(FileType::classify(QString::fromLatin1(name)), FileType::video())
            << name << " gave "
            << describe(FileType::classify(QString::fromLatin1(name))).toStdString();
}

TEST(FileTypeClassification, SoundSubtitlesDocumentsAndPartialFilesStayUnsupported) {
    const char* names[] = {
        "song.mp3",
        "voice.m4a",
        "take.wav",
        "track.flac",
        "talk.opus",
        "film.srt",
        "manual.pdf",
        "notes.txt",
        "backup.zip",
        "clip.mp4.part",
        "clip.mov.tmp",
        ".clip.mp4.AbCd12",
        "clip.mp4.crdownload",
        "clip.ts~",
        "translation.qm",
    };
    for (const char* name : names)
        EXPECT_EQ(FileType::classify(QString::fromLatin1(name)), FileType::notSupported())
            << name << " gave "
            << describe(FileType::classify(QString::fromLatin1(name))).toStdString();
    // Image names keep their meaning; a file the MIME database calls an image still is one.
    EXPECT_EQ(FileType::classify(u"scan.TIF"_s), FileType::image(ImageType::jpg));
    EXPECT_EQ(FileType::classify(u"icon.ico"_s), FileType::image(ImageType::jpg));
    EXPECT_EQ(FileType::classify(u"shot.png"_s), FileType::image(ImageType::png));
}
