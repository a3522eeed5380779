/*
 * Puts InstallationManager through whole installations against a local HTTPS server, then checks
 * its state, the stored tool paths, the requests the server saw and the files on disk. prepare()
 * sets up a working installation: archives, server, checksum list, search folders, server address,
 * and an installer whose state changes are recorded. A test then alters one part, such as a served
 * file or a program in a search folder, starts the installer, and where downloads are involved
 * lets waitUntilOver() run the event loop until done or error. The last two tests cover the
 * progress arithmetic and the texts InstallerFace makes from a state.
 */
#include "tools/InstallationManager.h"

#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "support/TestArchive.h"
#include "support/TestEnvironment.h"
#include "support/TestHttpsServer.h"
#include "tools/InstallerFace.h"
#include "tools/QtPrinting.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using TestArchive::Entry;
using Format = TestArchive::Format;
using Kind = InstallationManager::State::Kind;
using Delivery = TestHttpsServer::Delivery;

namespace {

// Lower-case hex, the form sha256sum writes.
QByteArray sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Creates missing parent folders and overwrites an existing file. A failed ASSERT only leaves this
// helper: the failure is recorded, but the calling test carries on.
void writeProgram(const QString& path, const QByteArray& content = "#!/bin/sh\n") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // QFile creates files without the executable bit, so it has to be set separately.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A program that cannot be started gives an empty string, and one that hangs holds the test up for
// ten seconds at most. Trimming drops the line end of the output.
QString runTool(const QString& path) {
    QProcess process;
    process.start(path, {});
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A download server holding the three archives and their checksum list, and an installer in
// the test's own home folder that trusts it and finds no installed tools.
class InstallationManagerTest : public ::testing::Test {
public:
    // The members are public because the arrange functions of the failure test reach them through
    // an InstallationManagerTest&, which C++ does not allow for protected members from within a
    // derived test class.
    void SetUp() override { prepare(); }

    // A fresh server, installer and preference state; the test's home folder stays.
    void prepare() {
        // The old installer goes first. That ends its signal connection before the record is
        // cleared and the server replaced, so nothing late from an earlier round lands in the new
        // one.
        installer.reset();
        states.clear();
        // Stored paths outlive the installer, and one left from an earlier round would upset the
        // isStored() checks.
        for (ExternalTool tool : allExternalTools)
            PreferenceStore::remove(toolName(tool) + u"Path"_s);
        // This deletes below the home folder, so home must already point to the test's own folder
        // when prepare() runs.
        QDir(QDir::home().filePath(u".Ovalith_dependencies"_s)).removeRecursively();
        server = std::make_unique<TestHttpsServer>();
        ASSERT_TRUE(server->start());
        // The executables sit at different depths: ffmpeg at the top, pngquant in a folder, gifski
        // two folders down. The stored paths are expected to mirror these places below the tools
        // folder.
        archives = {
            {u"ffmpeg.7z"_s,
             TestArchive::build(Format::sevenZip, {Entry::file("ffmpeg", script("ffmpeg"))})},
            {u"pngquant.tar.bz2"_s,
             TestArchive::build(Format::tarBzip2,
                                {Entry::file("pngquant/pngquant", script("pngquant")),
                                 Entry::file("pngquant/COPYRIGHT", "text", 0644)})},
            {u"gifski.zip"_s, TestArchive::build(Format::zip, {Entry::file("gifski/linux/gifski",
                                                                           script("gifski"))})},
        };
        for (auto it = archives.cbegin(); it != archives.cend(); ++it)
            server->serve(u"/binaries/"_s + it.key(), it.value());
        publishChecksums();

        pathFolder = TestEnvironment::path(u"bin"_s);
        programFolder = TestEnvironment::path(u"program"_s);
        QDir().mkpath(pathFolder);
        QDir().mkpath(programFolder);
        // The address is stored with a slash at its end, yet requests have to arrive as
        // /binaries/gifski.zip, without a doubled slash.
        prefs::installer::toolServerURL.write(server->baseUrl() + u"/"_s);
        installer = std::make_unique<InstallationManager>();
        installer->setSslConfiguration(TestHttpsServer::trustingClientConfiguration());
        // Only these folders are searched instead of the real PATH, so tools installed on the
        // machine cannot change a result.
        installer->setSearchPlaces({{pathFolder}, programFolder});
        // The installer is also the context object, so the connection ends with it. The state is
        // read inside the handler, which records the kind as it was at each signal.
        QObject::connect(installer.get(), &InstallationManager::stateChanged, installer.get(),
                         [this] { states.append(installer->state().kind); });
    }

    static QByteArray script(const char* name) {
        return TestArchive::toolScript(QString::fromLatin1(name));
    }
    // Writes one line for each archive: digest, two spaces, name. An entry in replaced overrides
    // the digest of that archive and the others keep their real one. After a change to archives it
    // has to be called again, or the stale digest makes the installation fail before it reaches
    // unpacking.
    void publishChecksums(const QHash<QString, QByteArray>& replaced = {}) {
        QByteArray list;
        for (auto it = archives.cbegin(); it != archives.cend(); ++it)
            list += replaced.value(it.key(), sha256(it.value())) + "  " + it.key().toUtf8() + '\n';
        server->serve(u"/binaries/SHA256SUMS"_s, list);
    }
    // True means done or error, so callers still have to check which. False means that neither
    // came within the default five seconds of qWaitFor.
    bool waitUntilOver() {
        return QTest::qWaitFor([this] {
            const Kind kind = installer->state().kind;
            return kind == Kind::done || kind == Kind::error;
        });
    }
    QString home(const QString& relative) const { return QDir::home().filePath(relative); }
    QString error() const { return installer->state().errorDescription; }
    // Leaves out the checksum list, so tests can compare the archive downloads alone.
    QStringList archiveRequests() const {
        QStringList found;
        for (const QString& path : server->requestedPaths())
            if (!path.endsWith(u"SHA256SUMS"_s))
                found.append(path);
        return found;
    }

    std::unique_ptr<TestHttpsServer> server;
    QHash<QString, QByteArray> archives;
    QString pathFolder;
    QString programFolder;
    std::unique_ptr<InstallationManager> installer;
    QList<Kind> states;
};

} // namespace

TEST_F(InstallationManagerTest, FullInstallDownloadsChecksUnpacksAndStoresTheThreeTools) {
    EXPECT_TRUE(installer->isMissingDependencies());
    EXPECT_EQ(installer->directoryPath(), home(u".Ovalith_dependencies"_s));

    installer->install();
    ASSERT_TRUE(waitUntilOver());

    ASSERT_EQ(installer->state().kind, Kind::done) << error().toStdString();
    // The exact sequence matters: validating appears once although three archives are checked,
    // because the state belongs to the installation as a whole and not to a tool.
    EXPECT_EQ(states, QList<Kind>({Kind::installing, Kind::validating, Kind::done}));
    EXPECT_FALSE(installer->isMissingDependencies());
    EXPECT_EQ(installer->overallProgress(), 1.0);
    EXPECT_EQ(prefs::installer::ffmpegPath.read(), home(u".Ovalith_dependencies/ffmpeg"_s));
    EXPECT_EQ(prefs::installer::pngquantPath.read(),
              home(u".Ovalith_dependencies/pngquant/pngquant"_s));
    EXPECT_EQ(prefs::installer::gifskiPath.read(),
              home(u".Ovalith_dependencies/gifski/linux/gifski"_s));
    // Running the programs shows that the stored paths lead to files that were unpacked whole and
    // can be executed.
    EXPECT_EQ(runTool(prefs::installer::pngquantPath.read()), u"pngquant version test"_s);
    EXPECT_EQ(runTool(prefs::installer::gifskiPath.read()), u"gifski version test"_s);
    // The used archives went to the Trash, nothing else is left beside the tools.
    for (const QString& name : {u"ffmpeg.7z"_s, u"pngquant.tar.bz2"_s, u"gifski.zip"_s}) {
        EXPECT_FALSE(QFileInfo::exists(home(u".Ovalith_dependencies/"_s + name)))
            << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(TestEnvironment::trashFolder() + u'/' + name))
            << name.toStdString();
    }
    // Hidden entries are listed too, so a temporary folder with a leading dot would be noticed.
    EXPECT_EQ(QDir(home(u".Ovalith_dependencies"_s))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({u"ffmpeg"_s, u"gifski"_s, u"pngquant"_s}));
}

TEST_F(InstallationManagerTest, ToolsAlreadyInstalledAreAdoptedAndNothingIsDownloaded) {
    writeProgram(pathFolder + u"/ffmpeg"_s);
    writeProgram(pathFolder + u"/pngquant"_s);
    // In the program folder gifski goes by the name ovalith-gifski, unlike the two tools found on
    // the path.
    writeProgram(programFolder + u"/ovalith-gifski"_s);

    installer->install();

    // Checked without waiting: when every tool is found, install() has to reach done before it
    // returns.
    EXPECT_EQ(installer->state().kind, Kind::done);
    EXPECT_FALSE(installer->isMissingDependencies());
    EXPECT_EQ(prefs::installer::ffmpegPath.read(), pathFolder + u"/ffmpeg"_s);
    EXPECT_EQ(prefs::installer::pngquantPath.read(), pathFolder + u"/pngquant"_s);
    EXPECT_EQ(prefs::installer::gifskiPath.read(), programFolder + u"/ovalith-gifski"_s);
    // Gives a request started by mistake the time to reach the server, so that the empty list
    // means something.
    QTest::qWait(50);
    EXPECT_TRUE(server->requestedPaths().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(installer->directoryPath())); // the folder was not touched
}

TEST_F(InstallationManagerTest, InstallMissingDownloadsOnlyWhatIsMissing) {
    // ffmpeg is on the PATH; pngquant is already unpacked in the tools folder.
    writeProgram(pathFolder + u"/ffmpeg"_s);
    writeProgram(installer->extractPath(ExternalTool::pngquant));

    installer->installMissing();
    // Read before the event loop runs again, so no download can have moved the numbers yet: (1 + 1
    // + 0) / 3 gives the 2/3 below.
    EXPECT_EQ(installer->progress(ExternalTool::ffmpeg), 1.0);
    EXPECT_EQ(installer->progress(ExternalTool::pngquant), 1.0);
    EXPECT_DOUBLE_EQ(installer->overallProgress(), 2.0 / 3);
    EXPECT_EQ(installer->state().kind, Kind::installing);
    ASSERT_TRUE(waitUntilOver());

    ASSERT_EQ(installer->state().kind, Kind::done) << error().toStdString();
    EXPECT_EQ(archiveRequests(), QStringList{u"/binaries/gifski.zip"_s});
    EXPECT_EQ(prefs::installer::ffmpegPath.read(), pathFolder + u"/ffmpeg"_s);
    // A tool found in the tools folder is stored under its place there, without a new download.
    EXPECT_EQ(prefs::installer::pngquantPath.read(),
              installer->extractPath(ExternalTool::pngquant));
    EXPECT_EQ(prefs::installer::gifskiPath.read(), installer->extractPath(ExternalTool::gifski));
}

TEST_F(InstallationManagerTest, InstallMissingWithOneToolPresentStartsAtOneThird) {
    writeProgram(installer->extractPath(ExternalTool::ffmpeg));

    installer->installMissing();
    // Only ffmpeg is present, so the start value is (1 + 0 + 0) / 3.
    EXPECT_DOUBLE_EQ(installer->overallProgress(), 1.0 / 3);
    ASSERT_TRUE(waitUntilOver());

    ASSERT_EQ(installer->state().kind, Kind::done) << error().toStdString();
    QStringList requested = archiveRequests(); // the downloads run side by side
    requested.sort();
    EXPECT_EQ(requested, QStringList({u"/binaries/gifski.zip"_s, u"/binaries/pngquant.tar.bz2"_s}));
}

TEST_F(InstallationManagerTest, FailuresEndInTheErrorStateWithTheirCauseAndStoreNothing) {
    // arrange runs after prepare() and before install(), so it receives a complete, working setup
    // and spoils one part of it. mentions is text that the error must contain.
    struct Case {
        const char* what;
        std::function<void(InstallationManagerTest&)> arrange;
        QString mentions;
        QString leftAbsent; // relative to the tools folder
    };
    const Case cases[] = {
        {"archive not on the server",
         [](InstallationManagerTest& t) { t.server->remove(u"/binaries/gifski.zip"_s); },
         u"HTTP 404"_s, u"gifski.zip"_s},
        {"no checksum list",
         [](InstallationManagerTest& t) { t.server->remove(u"/binaries/SHA256SUMS"_s); },
         u"SHA256SUMS"_s, u"ffmpeg"_s},
        {"checksum mismatch",
         [](InstallationManagerTest& t) {
             // 64 hex digits are well formed, so the line is accepted and the failure comes from
             // comparing digests, not from a missing entry.
             t.publishChecksums({{u"pngquant.tar.bz2"_s, QByteArray(64, '0')}});
         },
         u"pngquant.tar.bz2 does not match its checksum"_s, u"pngquant/pngquant"_s},
        {"truncated download",
         [](InstallationManagerTest& t) {
             // The list keeps the digest of the whole archive. Only the archive's name is expected
             // in the message, since a cut connection can be reported in more than one way.
             t.server->serve(u"/binaries/ffmpeg.7z"_s, t.archives[u"ffmpeg.7z"_s],
                             Delivery::truncated);
         },
         u"ffmpeg.7z"_s, u"ffmpeg.7z"_s},
        {"archive with a .. entry",
         [](InstallationManagerTest& t) {
             // The checksum is published anew for this archive, so the refusal has to come from
             // unpacking. The valid entry stands first and must be absent afterwards, like
             // everything else in the archive.
             t.archives[u"gifski.zip"_s] = TestArchive::build(
                 Format::zip, {Entry::file("gifski/linux/gifski", script("gifski")),
                               Entry::file("../escaped", "x")});
             t.server->serve(u"/binaries/gifski.zip"_s, t.archives[u"gifski.zip"_s]);
             t.publishChecksums();
         },
         u"Could not unpack gifski.zip"_s, u"gifski/linux/gifski"_s},
        {"archive without its executable",
         [](InstallationManagerTest& t) {
             // This archive passes its checksum and has nothing wrong with its entry, but the file
             // is not where the installer expects gifski, so a successful unpacking alone must not
             // count as success.
             t.archives[u"gifski.zip"_s] =
                 TestArchive::build(Format::zip, {Entry::file("gifski/mac/gifski", "x")});
             t.server->serve(u"/binaries/gifski.zip"_s, t.archives[u"gifski.zip"_s]);
             t.publishChecksums();
         },
         u"Unpacking gifski.zip did not produce the executable gifski/linux/gifski"_s,
         u"gifski/linux/gifski"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp() has already prepared once; doing it again for each case removes what the
        // previous one served, stored or unpacked.
        prepare();
        c.arrange(*this);

        installer->install();
        ASSERT_TRUE(waitUntilOver());

        ASSERT_EQ(installer->state().kind, Kind::error);
        EXPECT_TRUE(error().contains(c.mentions)) << error().toStdString();
        // The message has to give the original cause, even if other downloads were stopped on
        // account of it.
        EXPECT_FALSE(error().contains(u"cancelled"_s)) << error().toStdString();
        EXPECT_TRUE(installer->isMissingDependencies());
        // Storing is all or nothing here: in the gifski cases the ffmpeg archive is intact, and
        // still its path must not be written.
        EXPECT_FALSE(prefs::installer::ffmpegPath.isStored());
        EXPECT_FALSE(prefs::installer::gifskiPath.isStored());
        EXPECT_FALSE(QFileInfo::exists(installer->directoryPath() + u'/' + c.leftAbsent));
        // "../escaped", taken from the tools folder, would land directly in the home folder.
        EXPECT_FALSE(QFileInfo::exists(home(u"escaped"_s)));
        // No endless retry: the state stays where it ended.
        QTest::qWait(100);
        EXPECT_EQ(installer->state().kind, Kind::error);
    }
}

TEST_F(InstallationManagerTest, CancellingTheDownloadsEndsInTheErrorState) {
    // The checksum list still holds the digest of the real archive, which does not matter because
    // this download never completes.
    server->serve(u"/binaries/gifski.zip"_s, QByteArray(200000, 'z'), Delivery::stalled);
    installer->installMissing();
    // Waiting for progress above 0 makes sure that part of the archive has arrived before the
    // cancellation.
    ASSERT_TRUE(QTest::qWaitFor([&] { return installer->progress(ExternalTool::gifski) > 0; }));

    installer->cancelDownloads();
    ASSERT_TRUE(waitUntilOver());

    ASSERT_EQ(installer->state().kind, Kind::error);
    // The opposite of the failure cases above: here the cancellation is the cause, so the message
    // has to say so.
    EXPECT_TRUE(error().contains(u"cancelled"_s)) << error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(installer->archivePath(ExternalTool::gifski)));
    EXPECT_FALSE(QFileInfo::exists(installer->extractPath(ExternalTool::gifski)));
}

TEST_F(InstallationManagerTest, AnArchiveLeftInTheToolsFolderIsReplacedByAFreshDownload) {
    // An interrupted installation left a (broken) archive where the download goes.
    QDir().mkpath(installer->directoryPath());
    // The leftover is no archive and does not match the published digest, so done can only be
    // reached if a fresh download takes its place.
    QFile leftover(installer->archivePath(ExternalTool::gifski));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("half an archive");
    leftover.close();

    installer->installMissing();
    ASSERT_TRUE(waitUntilOver());

    ASSERT_EQ(installer->state().kind, Kind::done) << error().toStdString();
    EXPECT_EQ(runTool(prefs::installer::gifskiPath.read()), u"gifski version test"_s);
}

TEST_F(InstallationManagerTest, WithoutAServerTheErrorSaysWhatIsMissingAndHowToInstallIt) {
    // The address is cleared after the installer was created, so the installer has to read the
    // preference when it starts, not when it is constructed.
    prefs::installer::toolServerURL.write(QString());
    writeProgram(pathFolder + u"/pngquant"_s);

    installer->installMissing();

    // No waiting here: without a server there is nothing to download, and the error must be set
    // when installMissing() returns.
    ASSERT_EQ(installer->state().kind, Kind::error);
    EXPECT_TRUE(error().startsWith(u"Missing: ffmpeg, gifski, and no download server is set."_s))
        << error().toStdString();
    EXPECT_TRUE(error().contains(u"sudo apt-get install ffmpeg."_s)) << error().toStdString();
    EXPECT_TRUE(error().contains(u"ovalith-gifski"_s));
    EXPECT_TRUE(error().contains(u"ovalith tools install --server URL"_s));
    EXPECT_FALSE(error().contains(u"toolServerURL"_s)); // a key no window offers
    // pngquant was found, so it is not listed as missing, and its path is stored although the
    // installation as a whole ends in an error.
    EXPECT_EQ(prefs::installer::pngquantPath.read(), pathFolder + u"/pngquant"_s);
}

TEST_F(InstallationManagerTest, ReinstallTrashesTheToolsFolderAndInstallsAgain) {
    installer->install();
    ASSERT_TRUE(waitUntilOver());
    ASSERT_EQ(installer->state().kind, Kind::done) << error().toStdString();
    // The marker tells the old folder from the new one: it must turn up in the Trash and be gone
    // from the fresh installation.
    writeProgram(installer->directoryPath() + u"/marker"_s);

    installer->reinstall();
    ASSERT_TRUE(waitUntilOver());

    ASSERT_EQ(installer->state().kind, Kind::done) << error().toStdString();
    EXPECT_TRUE(
        QFileInfo::exists(TestEnvironment::trashFolder() + u"/.Ovalith_dependencies/marker"_s));
    EXPECT_FALSE(QFileInfo::exists(installer->directoryPath() + u"/marker"_s));
    EXPECT_TRUE(QFileInfo(prefs::installer::ffmpegPath.read()).isExecutable());
}

TEST_F(InstallationManagerTest, ReinstallWithoutAToolsFolderInstallsInsteadOfFailing) {
    // Makes sure of the premise: with no folder to move to the Trash, reinstall() has to go
    // straight on to installing.
    ASSERT_FALSE(QFileInfo::exists(installer->directoryPath()));
    installer->reinstall();
    ASSERT_TRUE(waitUntilOver());
    EXPECT_EQ(installer->state().kind, Kind::done) << error().toStdString();
}

TEST_F(InstallationManagerTest, OverallProgressIsThePlainAverageOfTheThreeTools) {
    // (0.9 + 0 + 0) / 3 = 0.3: a tool without progress counts as 0 and stays in the divisor.
    installer->setProgress(ExternalTool::ffmpeg, 0.9);
    installer->updateOverallProgress();
    EXPECT_DOUBLE_EQ(installer->overallProgress(), 0.3);
    EXPECT_EQ(
        InstallerFace::forState(installer->state(), installer->overallProgress()).progressText,
        u"30%"_s);

    installer->setProgress(ExternalTool::pngquant, 0.5);
    installer->setProgress(ExternalTool::gifski, 0.2);
    installer->updateOverallProgress();
    // 0.9 + 0.5 + 0.2 = 1.6, and a third of it is 0.533, shown as 53%.
    EXPECT_DOUBLE_EQ(installer->overallProgress(), 1.6 / 3);
    EXPECT_EQ(InstallerFace::percentText(installer->overallProgress()), u"53%"_s); // truncated
    EXPECT_EQ(installer->state().kind, Kind::idle); // progress alone starts nothing
}

TEST(InstallerFace, ShowsTheFaceOfEachState) {
    using State = InstallationManager::State;
    // Idle, installing and validating share one face, so a user sees no change between them. The
    // error face takes its detail from the state's own description, and it alone offers to try
    // again.
    const struct {
        State state;
        InstallerFace::Kind kind;
        QString title;
        QString detail;
        bool tryAgain;
    } cases[] = {
        {{Kind::idle, {}},
         InstallerFace::Kind::progress,
         u"We’re getting things ready for you."_s,
         u"This usually takes a few minutes."_s,
         false},
        {{Kind::installing, {}},
         InstallerFace::Kind::progress,
         u"We’re getting things ready for you."_s,
         u"This usually takes a few minutes."_s,
         false},
        {{Kind::validating, {}},
         InstallerFace::Kind::progress,
         u"We’re getting things ready for you."_s,
         u"This usually takes a few minutes."_s,
         false},
        {{Kind::done, {}}, InstallerFace::Kind::done, u"Install Complete 🎉"_s, {}, false},
        {State::error(u"The server answered HTTP 404"_s), InstallerFace::Kind::error,
         u"Sorry, something went wrong"_s, u"The server answered HTTP 404"_s, true},
    };
    for (const auto& c : cases) {
        // 0.999 would round to 100%, so the expected "99%" shows that the text is cut off and does
        // not claim completion early. The same fraction is passed for done and error, whose
        // progress text must stay empty regardless.
        const InstallerFace face = InstallerFace::forState(c.state, 0.999);
        EXPECT_EQ(face.kind, c.kind);
        EXPECT_EQ(face.title, c.title);
        EXPECT_EQ(face.detail, c.detail);
        EXPECT_EQ(face.showsTryAgain, c.tryAgain);
        EXPECT_EQ(face.progressText,
                  c.kind == InstallerFace::Kind::progress ? u"99%"_s : QString());
    }
}
