// `ovalith://` URLs and file URLs, which any web page or program can hand to Ovalith.
#include "automation/DeeplinkParser.h"
#include "automation/OpenWithHandler.h"
#include "automation/RealPath.h"
#include "settings/Preferences.h"
#include "support/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

QString home() {
    return FuzzSupport::home();
}

QString outside() {
    return QFileInfo(home()).absolutePath() + u"/outside"_s;
}

// The home folder of the parser's tests: files of each kind, a folder, and links that lead
// inside it, out of it and nowhere.
void makeHome() {
    QDir(home()).removeRecursively();
    QDir().mkpath(home() + u"/Pics/sub"_s);
    QDir().mkpath(outside());
    for (const char* name : {"a.mov", "c.mov", "a.png", "b.gif", "notes.txt", "My Clip.mov",
                             "Pics/one.jpg", "Pics/two.png", "Pics/.three.mov"}) {
        QFile file(home() + u'/' + QString::fromLatin1(name));
        FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write("text\n") == 5);
    }
    QFile::link(home() + u"/Pics"_s, home() + u"/in-link"_s);
    QFile::link(outside(), home() + u"/out-link"_s);
    QFile::link(outside() + u"/nowhere"_s, home() + u"/dangling"_s);
    QFile::link(u"../outside"_s, home() + u"/relative-out"_s);
}

QByteArray homeAsMade;
QByteArray outsideAsMade;

// Everything in `after` that is not in `before` is a folder.
bool onlyFoldersAdded(const QByteArray& before, const QByteArray& after) {
    const QList<QByteArray> old = before.split('\n');
    for (const QByteArray& line : after.split('\n'))
        if (!old.contains(line) && !line.endsWith('/'))
            return false;
    for (const QByteArray& line : old)
        if (!after.split('\n').contains(line))
            return false;
    return true;
}

void checkJob(const JobPtr& job, const QString& text, bool command) {
    const QString input = job->inputFileURL().toLocalFile();
    FUZZ_CHECK(job->inputFileURL().isLocalFile() && input.startsWith(u'/'), text);
    // A command names files that exist; a file URL opened with Ovalith becomes a job even when
    // the file is gone, which the runner then fails with a clear message.
    if (command)
        FUZZ_CHECK(QFileInfo::exists(input) || QFileInfo(input).isSymLink(),
                   text + u" -> "_s + input);
    const QString output = job->outputFileURL().toLocalFile();
    if (job->outputProblem())
        return; // the job fails with the problem and writes nothing
    const QString realHome = RealPath::resolved(home());
    // The result lies beside the input or in a folder inside the home folder, and its name is
    // one name: no format leads elsewhere.
    const QString folder = QFileInfo(output).absolutePath();
    const QString realFolder = RealPath::resolved(folder);
    FUZZ_CHECK(!output.isEmpty() && !QFileInfo(output).fileName().contains(u'/'), text);
    FUZZ_CHECK(realFolder == RealPath::resolved(QFileInfo(input).absolutePath()) ||
                   RealPath::isInside(realFolder, realHome),
               text + u" -> "_s + output);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialize(argc, argv);
    makeHome();
    prefs::outputFileNameFormat.write(u"_s"_s);
    prefs::removeFileAfterCompress.write(true);
    homeAsMade = FuzzSupport::treeListing(home());
    outsideAsMade = FuzzSupport::treeListing(outside());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    text.replace(u"~"_s, home()); // as the parser's tests write paths

    OpenWithHandler handler;
    QList<QUrl> handedOver;
    bool handed = false;
    handler.setPasteHandler([&](const QList<QUrl>& urls) {
        handedOver = urls;
        handed = true;
    });
    DeeplinkParser parser(handler);
    parser.setNoteHandler([&](const QString& line) { FUZZ_CHECK(!line.isEmpty(), text); });

    const QList<JobPtr> jobs = parser.jobsForURL(text);
    const QUrl url(text, QUrl::TolerantMode);
    const bool command = url.scheme().compare(u"ovalith"_s, Qt::CaseInsensitive) == 0;
    for (const JobPtr& job : jobs)
        checkJob(job, text, command);

    // The command is named exactly: a URL that is no lower-case "open" or "import" command
    // gives nothing (file URLs aside).
    if (url.scheme().compare(u"ovalith"_s, Qt::CaseInsensitive) == 0) {
        const bool open = text.contains(u"://open"_s);
        const bool import = text.contains(u"://import"_s);
        FUZZ_CHECK(jobs.isEmpty() || open, text);
        FUZZ_CHECK(!handed || import, text);
    } else if (url.scheme().compare(u"file"_s, Qt::CaseInsensitive) != 0) {
        FUZZ_CHECK(jobs.isEmpty() && !handed, text);
    }
    FUZZ_CHECK(jobs.isEmpty() || !handed, text);
    // Only absolute local paths are handed to the main window.
    for (const QUrl& handedURL : std::as_const(handedOver)) {
        const QString path = handedURL.toLocalFile();
        FUZZ_CHECK(handedURL.isLocalFile() && path.startsWith(u'/') && !path.contains(QChar()),
                   text);
    }

    // An output folder value never leads out of the home folder, links followed.
    if (const auto folder = DeeplinkParser::outputFolderInHome(text))
        FUZZ_CHECK(RealPath::isInside(*folder, RealPath::resolved(home())), text);

    // Nothing outside the home folder changes; inside it, a job may only have made its output
    // folder. The home folder is made again for the next input when it changed.
    FUZZ_CHECK(FuzzSupport::treeListing(outside()) == outsideAsMade, text);
    const QByteArray now = FuzzSupport::treeListing(home());
    if (now != homeAsMade) {
        FUZZ_CHECK(onlyFoldersAdded(homeAsMade, now),
                   text + FuzzSupport::listingDifference(homeAsMade, now));
        makeHome();
    }
    return 0;
}
