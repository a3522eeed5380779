/*
 * Checks how links and opened-file URLs become compression jobs, and how import links become a
 * list of URLs for a paste handler. The fixture fills the home folder with small files and links,
 * then turns each returned job into one line of text, so a whole table of URLs can be compared as
 * plain strings. The parser and the handler are shared within a test: a callback set on the
 * handler is the one an import link reaches through the parser. Expected lines depend on the two
 * preferences written during set-up, so changing either alters nearly the whole table.
 */
#include "automation/DeeplinkParser.h"
#include "QtPrinting.h"
#include "automation/FolderListing.h"
#include "automation/OpenWithHandler.h"
#include "settings/Preferences.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString home() {
    return QDir::homePath();
}

// One line per job: kind, options, where the result goes (home shown as "~") and whether the
// input is removed.
QString describe(const JobPtr& job) {
    QString text;
    // The four options are tried in turn, and get_if gives null for an alternative that is not
    // held. A type matching none of them leaves the text empty, so the line would start with the
    // arrow and fail the comparison.
    const OutputType type = job->outputType();
    if (const auto* v = std::get_if<VideoOutput>(&type))
        text = u"video %1 %2 %3 audio=%4 removeAudio=%5 alpha=%6"_s.arg(v->videoQuality.rawValue())
                   .arg(rawValue(v->videoFormat), rawValue(v->videoDimension))
                   .arg(v->hasAudio)
                   .arg(v->removeAudio)
                   .arg(v->preserveTransparency);
    else if (const auto* i = std::get_if<ImageOutput>(&type))
        text = u"image %1 %2 %3"_s.arg(rawValue(i->imageQuality), rawValue(i->imageFormat),
                                       rawValue(i->imageDimension));
    else if (const auto* g = std::get_if<GifCompressOutput>(&type))
        text = u"gifCompress %1 %2"_s.arg(g->gifQuality.rawValue(), rawValue(g->dimension));
    else if (const auto* c = std::get_if<GifOutput>(&type))
        text = u"gif %1 %2fps %3"_s.arg(c->gifQuality.rawValue())
                   .arg(c->fpsValue)
                   .arg(rawValue(c->dimension));
    // The size is added only when set, which is why targetSize=off gives the same line as a link
    // with no targetSize at all.
    if (const TargetSize size = targetSizeOf(type); size.isSet())
        text += u" fit="_s + size.text();
    QString output = job->outputFileURL().toLocalFile();
    // This replaces every occurrence of the home path, not just a leading one. With home
    // /tmp/X/home, the folder "~2/x" becomes /tmp/X/home2/x, and taken inside home it is
    // /tmp/X/home/tmp/X/home2/x, which prints as "~~2/x". The odd double tilde in the table is
    // therefore correct.
    output.replace(home(), u"~"_s);
    return text + u" -> "_s + output + u" rm="_s + QString::number(job->removeInputFile());
}

// GoogleTest builds a new fixture object for each test, so handler and parser start fresh, while
// the files and preferences live outside the object and are written again by SetUp.
class DeeplinkParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The files land directly in the folder home() returns. "My Clip.mov" serves the cases
        // with a raw or encoded space, and ".three.mov" shows that hidden entries of a folder are
        // used too.
        for (const char* name : {"a.mov", "c.mov", "a.png", "b.gif", "notes.txt", "My Clip.mov",
                                 "Pics/one.jpg", "Pics/two.png", "Pics/.three.mov"})
            MediaFixtures::textFile(home() + u'/' + QString::fromLatin1(name));
        // The empty subfolder is the fourth usable entry of Pics, and also the target of the case
        // that goes through "in-link/..".
        QDir(home()).mkpath(u"Pics/sub"_s);
        // Links inside the home folder: one into it, one out of it, one to nothing (outside).
        QDir().mkpath(outside());
        QFile::link(home() + u"/Pics"_s, home() + u"/in-link"_s);
        QFile::link(outside(), home() + u"/out-link"_s);
        // The target must stay absent: the table test later checks that refusing this link did not
        // create it.
        QFile::link(outside() + u"/nowhere"_s, home() + u"/dangling"_s);
        // A relative target is resolved from the folder holding the link, so this leads to the
        // same place as out-link. It must keep matching the folder name used by outside().
        QFile::link(u"../outside"_s, home() + u"/relative-out"_s);
        // The default suffix behind names such as a_s.mov. A fileNameFormat in the link replaces
        // it, and an empty one does too: the result would then be a.mov, the input itself, so "a
        // 1.mov" is expected. The format "/../../x" is not used and this preference applies again.
        prefs::outputFileNameFormat.write(u"_s"_s);
        // Gives rm=1 wherever the link does not say otherwise. Only true and false, in any case,
        // count as switch values in the table: removeInputFile=FALSE gives rm=0, while "yes"
        // leaves this preference in force.
        prefs::removeFileAfterCompress.write(true);
    }
    // Runs after the test body, when its local variables are gone. The import test installs a
    // lambda that refers to such a local, so it is dropped here.
    void TearDown() override { handler.setPasteHandler({}); }

    // Takes the URL by value because every "~" in it is expanded in place, in the query as well as
    // in the path. The lines keep the order in which the parser returned the jobs.
    QStringList jobsFor(QString url) {
        url.replace(u"~"_s, home());
        QStringList lines;
        for (const JobPtr& job : parser.jobsForURL(url))
            lines.append(describe(job));
        return lines;
    }

    // A sibling of the home folder: /tmp/X/home gives /tmp/X/outside. It has to lie beyond home
    // for the link cases to mean anything.
    static QString outside() { return QFileInfo(home()).absolutePath() + u"/outside"_s; }

    OpenWithHandler handler;
    // Must stay declared after the handler, since members are built in declaration order and the
    // parser is given the handler on construction.
    DeeplinkParser parser{handler};
};

} // namespace

TEST_F(DeeplinkParserTest, OpenCommandCases) {
    // The line for a video with no options given, up to the fit or the arrow. It is also what an
    // unknown quality name falls back to, as with quality=ultra.
    const QString vHigh = u"video High same same audio=1 removeAudio=0 alpha=0"_s;
    // Each row pairs a link with the job lines it should give, in path order; an empty list means
    // no job at all. Some bad values are ignored and others refuse the whole link: videoFormat=avi
    // keeps the source format, but targetSize=10XB gives nothing. When a name is repeated the
    // first one counts, so quality=medium&quality=good is Medium.
    const struct {
        const char* url;
        QStringList jobs;
    } cases[] = {
        {"ovalith://open?path=~/a.mov&quality=GOOD&format=webm",
         {u"video Good webm same audio=1 removeAudio=0 alpha=0 -> ~/a_s.webm rm=1"_s}},
        {"ovalith://open?path=~/a.png|~/b.gif&quality=medium",
         {u"image medium same same -> ~/a_s.png rm=1"_s,
          u"gifCompress Medium same -> ~/b_s.gif rm=1"_s}},
        // Quality names
        {"ovalith://open?path=~/a.mov&quality=ultraHD",
         {u"video Ultra HD same same audio=1 removeAudio=0 alpha=0 -> ~/a_s.mov rm=1"_s}},
        {"ovalith://open?path=~/a.mov&quality=FULLHD",
         {u"video Full HD same same audio=1 removeAudio=0 alpha=0 -> ~/a_s.mov rm=1"_s}},
        {"ovalith://open?path=~/a.mov&quality=ultra", {vHigh + u" -> ~/a_s.mov rm=1"_s}},
        {"ovalith://open?path=~/a.png&quality=acceptable",
         {u"image high same same -> ~/a_s.png rm=1"_s}},
        {"ovalith://open?path=~/a.mov&quality=medium&quality=good",
         {u"video Medium same same audio=1 removeAudio=0 alpha=0 -> ~/a_s.mov rm=1"_s}},
        // Formats: an earlier name with a bad value wins; one without "=" is absent
        {"ovalith://open?path=~/a.mov&videoFormat=avi&format=mp4",
         {vHigh + u" -> ~/a_s.mov rm=1"_s}},
        {"ovalith://open?path=~/a.mov&videoFormat&format=mp4",
         {u"video High mp4 same audio=1 removeAudio=0 alpha=0 -> ~/a_s.mp4 rm=1"_s}},
        {"ovalith://open?path=~/a.png&imageFormat=WEBP",
         {u"image high webp same -> ~/a_s.webp rm=1"_s}},
        {"ovalith://open?path=~/a.mov|~/a.png&format=webm",
         {u"video High webm same audio=1 removeAudio=0 alpha=0 -> ~/a_s.webm rm=1"_s,
          u"image high same same -> ~/a_s.png rm=1"_s}},
        // A target size for every file, in any of its spellings; a malformed one gives no jobs
        {"ovalith://open?path=~/a.mov&targetSize=10MB", {vHigh + u" fit=10MB -> ~/a_s.mov rm=1"_s}},
        {"ovalith://open?path=~/a.png|~/b.gif&targetSize=1.5%20MiB",
         {u"image high same same fit=1.5MiB -> ~/a_s.png rm=1"_s,
          u"gifCompress High same fit=1.5MiB -> ~/b_s.gif rm=1"_s}},
        {"ovalith://open?path=~/a.mov&targetSize=off", {vHigh + u" -> ~/a_s.mov rm=1"_s}},
        {"ovalith://open?path=~/a.mov&targetSize=10XB", {}},
        {"ovalith://open?path=~/a.mov&targetSize=-1", {}},
        // Switches
        {"ovalith://open?path=~/a.mov&removeAudio=1", {vHigh + u" -> ~/a_s.mov rm=1"_s}},
        {"ovalith://open?path=~/a.mov&removeAudio=TRUE",
         {u"video High same same audio=1 removeAudio=1 alpha=0 -> ~/a_s.mov rm=1"_s}},
        {"ovalith://open?path=~/a.mov&removeInputFile=yes", {vHigh + u" -> ~/a_s.mov rm=1"_s}},
        {"ovalith://open?path=~/a.mov&removeInputFile=FALSE", {vHigh + u" -> ~/a_s.mov rm=0"_s}},
        // Output folders, always inside the home folder
        {"ovalith://open?path=~/a.mov&outputFolder=&outputPath=/x",
         {vHigh + u" -> ~/a_s.mov rm=1"_s}},
        {"ovalith://open?path=~/a.mov&outputFolder=Desktop/out",
         {vHigh + u" -> ~/Desktop/out/a_s.mov rm=1"_s}},
        {"ovalith://open?path=~/a.mov&outputPath=/Desktop/out",
         {vHigh + u" -> ~/Desktop/out/a_s.mov rm=1"_s}},
        {"ovalith://open?path=~/a.mov&outputDirectory=~/small",
         {vHigh + u" -> ~/small/a_s.mov rm=1"_s}},
        {"ovalith://open?path=~/a.mov&outputFolder=/Volumes/Disk/out",
         {vHigh + u" -> ~/Volumes/Disk/out/a_s.mov rm=1"_s}},
        // (the test's home is <tmp>/home: "~/../../etc" is <tmp>/../etc, "~2" is <tmp>/home2)
        {"ovalith://open?path=~/a.mov&outputFolder=~/../../etc",
         {vHigh + u" -> ~/tmp/etc/a_s.mov rm=1"_s}},
        {"ovalith://open?path=~/a.mov&outputFolder=~2/x", {vHigh + u" -> ~~2/x/a_s.mov rm=1"_s}},
        // ".." at the root stays at the root, so this is "/srv/x", taken inside the home folder
        {"ovalith://open?path=~/a.mov&outputFolder=/../../../srv/x",
         {vHigh + u" -> ~/srv/x/a_s.mov rm=1"_s}},
        // Links are followed before the rule: out of the home folder gives no job
        {"ovalith://open?path=~/a.mov&outputFolder=out-link/x", {}},
        {"ovalith://open?path=~/a.mov&outputFolder=~/out-link", {}},
        {"ovalith://open?path=~/a.mov&outputFolder=dangling/x", {}},
        {"ovalith://open?path=~/a.mov&outputFolder=relative-out", {}},
        {"ovalith://open?path=~/a.mov&outputFolder=in-link/new",
         {vHigh + u" -> ~/Pics/new/a_s.mov rm=1"_s}},
        {"ovalith://open?path=~/a.mov&outputFolder=in-link/../Pics/sub",
         {vHigh + u" -> ~/Pics/sub/a_s.mov rm=1"_s}},
        // Name formats
        {"ovalith://open?path=~/a.mov&fileNameFormat=", {vHigh + u" -> ~/a 1.mov rm=1"_s}},
        {"ovalith://open?path=~/a.mov&fileNameFormat=_min", {vHigh + u" -> ~/a_min.mov rm=1"_s}},
        {"ovalith://open?path=~/a.mov&fileNameFormat=/../../x", {vHigh + u" -> ~/a_s.mov rm=1"_s}},
        // Paths
        {"ovalith://open?path=~/a.mov||~/c.mov",
         {vHigh + u" -> ~/a_s.mov rm=1"_s, vHigh + u" -> ~/c_s.mov rm=1"_s}},
        {"ovalith://open?path=~/missing.mov|~/c.mov", {vHigh + u" -> ~/c_s.mov rm=1"_s}},
        {"ovalith://open?path=~/My%20Clip.mov", {vHigh + u" -> ~/My Clip_s.mov rm=1"_s}},
        {"ovalith://open?path=~/My Clip.mov", {vHigh + u" -> ~/My Clip_s.mov rm=1"_s}},
        {"ovalith://open?path=~/notes.txt", {vHigh + u" -> ~/notes_s.txt rm=1"_s}},
        {"ovalith://open?path=a.mov", {}}, // relative: no local file
        // Repeated slashes name the same file ("//" at the start is no host)
        {"ovalith://open?path=//~//a.mov|file:////~/c.mov",
         {vHigh + u" -> ~/a_s.mov rm=1"_s, vHigh + u" -> ~/c_s.mov rm=1"_s}},
        {"ovalith://open?path=file://~/a.mov", {vHigh + u" -> ~/a_s.mov rm=1"_s}},
        {"ovalith://open?path=file://localhost~/a.mov|FILE://LOCALHOST~/c.mov",
         {vHigh + u" -> ~/a_s.mov rm=1"_s, vHigh + u" -> ~/c_s.mov rm=1"_s}},
        {"ovalith://open?path=file://elsewhere~/a.mov", {}},
        {"ovalith://open?path=file:a.mov", {}},
        // A video to GIF is a GIF conversion with the command's quality and 30 fps
        {"ovalith://open?path=~/a.mov|~/a.png&videoFormat=gif&quality=good",
         {u"gif Good 30fps same -> ~/a_s.gif rm=1"_s, u"image good same same -> ~/a_s.png rm=1"_s}},
        {"ovalith://open?path=~/a.mov&format=GIF", {u"gif High 30fps same -> ~/a_s.gif rm=1"_s}},
        {"ovalith://open?path=/dev/null", {}}, // a device, not a file
        {"ovalith://open?path=", {}},
        {"ovalith://open?path", {}},
        {"ovalith://open?quality=good", {}},
        // Schemes and commands
        {"OVALITH://open?path=~/a.mov", {vHigh + u" -> ~/a_s.mov rm=1"_s}},
        {"ovalith:open?path=~/a.mov", {}},
        {"ovalith://OPEN?path=~/a.mov", {}},
        {"ovalith://compress?path=~/a.mov", {}},
        {"ovalith://?path=~/a.mov", {}},
        {"https://open?path=~/a.mov", {}},
        {"", {}},
        // Files opened with the application: fixed options, whatever the query says
        {"file://~/a.mov?quality=medium&format=webm", {vHigh + u" -> ~/a_s.mov rm=1"_s}},
        {"file://~/a.png", {u"image high same same -> ~/a_s.png rm=1"_s}},
        {"file://~/b.gif", {u"gifCompress High same -> ~/b_s.gif rm=1"_s}},
        {"file://~/notes.txt", {vHigh + u" -> ~/notes_s.txt rm=1"_s}},
        {"file://elsewhere/home/a.mov", {}},
        {"file://localhost~/a.mov", {vHigh + u" -> ~/a_s.mov rm=1"_s}},
        {"FILE://LOCALHOST~/a.png", {u"image high same same -> ~/a_s.png rm=1"_s}},
        {"file://localhost~/My%20Clip.mov", {vHigh + u" -> ~/My Clip_s.mov rm=1"_s}},
        {"file://localhost", {}},
        {"file:////~/a.png", {u"image high same same -> ~/a_s.png rm=1"_s}},
        {"file://///~//b.gif", {u"gifCompress High same -> ~/b_s.gif rm=1"_s}},
        {"file:///dev/null", {}},
    };
    // The URL is printed with a failure, and EXPECT lets the remaining rows run.
    for (const auto& c : cases)
        EXPECT_EQ(jobsFor(QString::fromUtf8(c.url)), c.jobs) << c.url;
    EXPECT_FALSE(QFileInfo::exists(outside() + u"/nowhere"_s)); // nothing made through a link
    // This is the folder that out-link/x would have produced had the link been followed when
    // creating it.
    EXPECT_FALSE(QFileInfo::exists(outside() + u"/x"_s));
}

// An opened file need not exist to give a job, unlike a path in an open link, where missing.mov is
// dropped. The output folder is the input's own, and it must not be created just by parsing.
TEST_F(DeeplinkParserTest, AnOpenedFileThatIsNotThereCreatesNoFolder) {
    EXPECT_EQ(jobsFor(u"file://~/gone/deeper/a.mov"_s),
              QStringList{u"video High same same audio=1 removeAudio=0 alpha=0 -> "
                          "~/gone/deeper/a_s.mov rm=1"_s});
    // Checking the topmost missing folder is enough, as nothing deeper can exist without it.
    EXPECT_FALSE(QFileInfo::exists(home() + u"/gone"_s));
}

TEST_F(DeeplinkParserTest, FolderGivesOneJobPerEntryInListingOrder) {
    ::mkfifo(QFile::encodeName(home() + u"/Pics/pipe.mov"_s).constData(), 0600);
    // The expected order is read from the same listing instead of being written down, so the test
    // does not depend on how the file system orders entries.
    const auto names = FolderListing::names(QFile::encodeName(home() + u"/Pics"_s));
    // Has to be an ASSERT, because the result is dereferenced next.
    ASSERT_TRUE(names);
    QStringList expected;
    // The pipe is listed but is neither a regular file nor a folder, so it should give no job.
    for (const QByteArray& name : *names)
        if (name != "pipe.mov")
            expected.append(home() + u"/Pics/"_s + QString::fromUtf8(name));
    const QList<JobPtr> jobs =
        parser.jobsForURL(u"ovalith://open?path=%1/Pics&quality=good"_s.arg(home()));
    QStringList inputs;
    for (const JobPtr& job : jobs)
        inputs.append(job->inputFileURL().toLocalFile());
    EXPECT_EQ(inputs, expected); // three files, hidden one included, and the subfolder
    ASSERT_EQ(jobs.size(), 4);
    for (const JobPtr& job : jobs) {
        // The comparison of inputs above already proves that this entry is present, so the check
        // inside cannot be skipped unnoticed when that comparison holds.
        if (job->inputFileURL().toLocalFile().endsWith(u"/sub"_s)) {
            EXPECT_EQ(job->kind(), OutputKind::video); // the runner fails it as unsupported
        }
    }
}

TEST_F(DeeplinkParserTest, ImportHandsThePathsToThePasteHandler) {
    // Must come before the handler is set: with none installed, an import still returns no jobs.
    EXPECT_TRUE(parser.jobsForURL(u"ovalith://import?path=%1/a.mov"_s.arg(home())).isEmpty());
    QList<QList<QUrl>> calls;
    // Records one list per call, so that a call with no URLs can be told apart from no call.
    handler.setPasteHandler([&](const QList<QUrl>& urls) { calls.append(urls); });
    const auto import = [&](const QString& query) {
        return parser.jobsForURL(u"ovalith://import?"_s + QString(query).replace(u"~"_s, home()));
    };
    EXPECT_TRUE(import(u"path="_s).isEmpty());
    EXPECT_TRUE(import(u"path=|||"_s).isEmpty());
    // The missing file is still handed over: import does not check that a path exists, and the
    // quality is of no use to it.
    EXPECT_TRUE(import(u"path=~/a.mov|~/missing.mov&quality=good"_s).isEmpty());
    EXPECT_TRUE(import(u"path=~/Pics|~/a.png|relative.png"_s).isEmpty());
    EXPECT_TRUE(import(u"quality=good"_s).isEmpty()); // no "path": no call
    EXPECT_TRUE(
        import(u"path=file://~/a.mov|file://localhost~/Pics|file://elsewhere/x.png"_s).isEmpty());
    const auto file = [](const QString& path) {
        return QUrl::fromLocalFile(home() + path);
    };
    // Six imports give five calls, because the link without "path" makes none. An empty path and
    // "|||" each make a call with an empty list. The relative path and the file on another host
    // are left out, and an existing folder gains a trailing slash.
    const QList<QList<QUrl>> expected{
        {},
        {},
        {file(u"/a.mov"_s), file(u"/missing.mov"_s)},
        {file(u"/Pics/"_s), file(u"/a.png"_s)},
        {file(u"/a.mov"_s), file(u"/Pics/"_s)},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(calls.at(3).first().toString().endsWith(u"/Pics/"_s));
}

TEST_F(DeeplinkParserTest, FilesGivingNoJobAreNamedToANoteHandler) {
    // The byte e9 opens a three-byte UTF-8 sequence, but a dot follows, so the name is invalid. It
    // is kept as raw bytes and created with fopen because a QString could not carry it unchanged.
    const QByteArray bad = QFile::encodeName(home()) + "/Pics/caf\xe9.png";
    std::FILE* file = std::fopen(bad.constData(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    QStringList notes;
    parser.setNoteHandler([&](const QString& line) { notes.append(line); });
    const QList<JobPtr> jobs = parser.jobsForURL(u"ovalith://open?path=%1/Pics"_s.arg(home()));
    // Here the file itself is fine and the output folder is refused, which gives the second kind
    // of note.
    const QList<JobPtr> none =
        parser.jobsForURL(u"ovalith://open?path=%1/a.mov&outputFolder=out-link/x"_s.arg(home()));
    ::unlink(bad.constData()); // Qt's clean-up cannot name it
    EXPECT_EQ(jobs.size(), 4); // the usable entries still give their jobs
    EXPECT_TRUE(none.isEmpty());
    // One note per file, in the order of the two calls. The bad byte is shown as the four
    // characters \xe9, and the output folder appears as written in the link, not as the place it
    // resolves to.
    EXPECT_EQ(notes,
              (QStringList{u"Skipped "_s + home() +
                               u"/Pics/caf\\xe9.png: the file name is not valid UTF-8 and cannot "
                               u"be processed."_s,
                           u"Skipped "_s + home() +
                               u"/a.mov: the output folder out-link/x leads out of the home "
                               u"folder."_s}));
}
