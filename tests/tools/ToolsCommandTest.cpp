/*
 * Runs the tools command in-process against a local HTTPS server and checks its exit status, its
 * text and the preferences it leaves. The fixture serves one archive per tool with a matching
 * checksum list, and gives the InstallationManager an empty folder to search, so programs on the
 * host do not affect the results. The last test stands apart from the fixture: it runs the
 * compress command under a replaced PATH to check that adoption happens there as well.
 */
#include "cli/ToolsCommand.h"
#include "cli/CompressCommand.h"

#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "support/MediaFixtures.h"
#include "support/TestArchive.h"
#include "support/TestEnvironment.h"
#include "support/TestHttpsServer.h"
#include "tools/InstallationManager.h"
#include "tools/QtPrinting.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using TestArchive::Entry;
using Format = TestArchive::Format;

namespace {

struct CommandRun {
    int status = -1;
    QString out;
    QString err;
};

CommandRun runTools(InstallationManager& installer, const QList<QByteArray>& arguments) {
    CommandRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    const CliContext context{QByteArrayList(arguments.begin(), arguments.end()), out, err, false};
    run.status = ToolsCommand::run(context, installer);
    // QTextStream buffers its writes, and the flush in its destructor would come only after the
    // return value is made, so the strings are completed here.
    out.flush();
    err.flush();
    return run;
}

class ToolsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // server.
        ASSERT_TRUE(server.start());
        QByteArray sums;
        // The archives differ in format and in depth: ffmpeg lies at the root, pngquant one folder
        // down and gifski two. These inner paths reappear in the installed locations that the
        // install test expects.
        const QList<std::pair<QString, QByteArray>> archives{
            {u"ffmpeg.7z"_s,
             TestArchive::build(Format::sevenZip, {Entry::file("ffmpeg", script("ffmpeg"))})},
            {u"pngquant.tar.bz2"_s,
             TestArchive::build(Format::tarBzip2,
                                {Entry::file("pngquant/pngquant", script("pngquant"))})},
            {u"gifski.zip"_s, TestArchive::build(Format::zip, {Entry::file("gifski/linux/gifski",
                                                                           script("gifski"))})},
        };
        for (const auto& [name, bytes] : archives) {
            server.serve(u"/binaries/"_s + name, bytes);
            // Each line is the hex digest, two spaces and the file name, as sha256sum prints it.
            // The digest is taken from the very bytes being served, so changing an archive keeps
            // the list in step.
            sums += QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  " +
                    name.toUtf8() + '\n';
        }
        server.serve(u"/binaries/SHA256SUMS"_s, sums);
        emptyFolder = TestEnvironment::path(u"empty"_s);
        QDir().mkpath(emptyFolder);
        installer = std::make_unique<InstallationManager>();
        installer->setSslConfiguration(TestHttpsServer::trustingClientConfiguration());
        // The same folder serves as search folder and program folder; a test makes a tool findable
        // by placing it there.
        installer->setSearchPlaces({{emptyFolder}, emptyFolder});
    }
    static QByteArray script(const char* name) {
        return TestArchive::toolScript(QString::fromLatin1(name));
    }

    // Members are destroyed in reverse order, so the installer goes away before the server it
    // talks to.
    TestHttpsServer server;
    QString emptyFolder;
    std::unique_ptr<InstallationManager> installer;
};

} // namespace

TEST_F(ToolsCommandTest, StatusListsEachToolAndFailsWhileAnyIsMissing) {
    // A link to an existing executable is enough to be found, which gives the state between
    // missing and set up.
    QFile::link(u"/bin/true"_s, emptyFolder + u"/pngquant"_s);

    const CommandRun run = runTools(*installer, {});

    EXPECT_EQ(run.status, exitFailure);
    // Names are padded to a common column: pngquant has eight letters and one space, ffmpeg and
    // gifski six letters and three spaces.
    EXPECT_EQ(run.out, u"ffmpeg   missing\n"
                       u"pngquant not set up; found "_s +
                           emptyFolder +
                           u"/pngquant (adopted by 'ovalith tools install')\n"
                           u"gifski   missing\n"_s);
    EXPECT_FALSE(prefs::installer::pngquantPath.isStored()); // status changes nothing
}

TEST_F(ToolsCommandTest, InstallFromTheGivenServerThenShowsTheToolsWithTheirVersions) {
    const CommandRun run = runTools(*installer, {"install", "--server", server.baseUrl().toUtf8()});

    ASSERT_EQ(run.status, exitSuccess) << run.err.toStdString();
    const QString tools = QDir::home().filePath(u".Ovalith_dependencies"_s);
    // Only the first and last percentages are required, so the steps between them may vary from
    // run to run.
    EXPECT_TRUE(run.out.contains(u"Downloading tools: 0%\n"_s)) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(u"Downloading tools: 100%\n"_s)) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith(u"Tools installed.\n"
                                 u"ffmpeg   "_s +
                                 tools + u"/ffmpeg  (ffmpeg version test)\n"_s + u"pngquant "_s +
                                 tools + u"/pngquant/pngquant  (pngquant version test)\n"_s +
                                 u"gifski   "_s + tools +
                                 u"/gifski/linux/gifski  (gifski version test)\n"_s))
        << run.out.toStdString();
    // The server was given for this run only.
    PreferenceStore::clearOverrides();
    // With overrides cleared, this looks at what outlives the run.
    EXPECT_FALSE(prefs::installer::toolServerURL.isStored());
}

TEST_F(ToolsCommandTest, AFailedInstallExitsWithTheCause) {
    // The checksum list still names this archive, so the failure comes from the download itself
    // and not from a missing entry.
    server.remove(u"/binaries/ffmpeg.7z"_s);
    const CommandRun run =
        runTools(*installer, {"install", "--server=" + server.baseUrl().toUtf8()});
    EXPECT_EQ(run.status, exitFailure);
    EXPECT_TRUE(run.err.startsWith(u"ovalith tools: The server answered HTTP 404"_s))
        << run.err.toStdString();
}

TEST_F(ToolsCommandTest, RejectsWrongUsage) {
    // In turn: an unknown action, a second action, an option without its value, a value that is no
    // usable address, and an unknown option.
    const QList<QList<QByteArray>> cases{{"upgrade"},
                                         {"install", "reinstall"},
                                         {"--server"},
                                         {"install", "--server", "nonsense"},
                                         {"--verbose"}};
    for (const auto& arguments : cases) {
        const CommandRun run = runTools(*installer, arguments);
        // The joined arguments are printed on failure to show which case broke.
        EXPECT_EQ(run.status, exitUsage) << QByteArrayList(arguments).join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(u"ovalith tools: "_s));
    }
    EXPECT_TRUE(server.requestedPaths().isEmpty());
}

TEST(CompressCommandTools, AdoptsToolsOnThePathBeforeBuildingJobs) {
    const QString bin = TestEnvironment::path(u"bin"_s);
    QDir().mkpath(bin);
    // A link can be created even when its target is missing, so adoption here also needs a
    // pngquant at /usr/bin on the host.
    ASSERT_TRUE(QFile::link(u"/usr/bin/pngquant"_s, bin + u"/pngquant"_s));
    const QString image = MediaFixtures::image(TestEnvironment::path(u"in/picture.png"_s));
    const QByteArray oldPath = qgetenv("PATH");
    // PATH belongs to the whole process, so it is put back right after the run, before any
    // expectation, and later tests see the old value.
    qputenv("PATH", QFile::encodeName(bin));

    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    CompressCommand::run({{QFile::encodeName(image)}, outStream, errStream, false});
    qputenv("PATH", oldPath);

    // The stored path is the link in bin and not its target, so adoption must not resolve links.
    EXPECT_EQ(prefs::installer::pngquantPath.read(), bin + u"/pngquant"_s)
        << out.toStdString() << err.toStdString();
    EXPECT_FALSE(prefs::installer::ffmpegPath.isStored()); // none on that PATH
}
