/*
 * Drives the route that installs missing tools through PackageKit, with a fake service on a
 * private bus so that the machine's own packages are never involved. The fixture opens two
 * connections to that bus: the fake answers on one, and the installation manager calls it on the
 * other. Requests and replies move only while the event loop runs, so a test starts an install,
 * waits for a final state and then reads the state, the stored tool paths and what the fake
 * recorded. The fake has to be started before a manager can find it, and the tests for an absent
 * service rely on leaving that out. The last test goes through the command line entry point and
 * compares exit status and printed text.
 */
#include "cli/ToolsCommand.h"
#include "settings/PreferenceStore.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"
#include "tools/FakePackageKit.h"
#include "tools/InstallationManager.h"
#include "tools/PackageKitInstaller.h"
#include "tools/QtPrinting.h"
#include "tools/ToolLocator.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Kind = InstallationManager::State::Kind;
using Answer = FakePackageKit::Answer;

namespace {

// ASSERT_TRUE leaves only this helper, which is why it returns void; the caller carries on after a
// failed open. The owner's execute bit is set last, once the content is written.
void writeProgram(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A machine without ffmpeg and pngquant and without a download server, whose system bus is a
// private one; the GIF encoder sits beside the program, as installed.
class PackageKitInstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs, so it has to cope
        // with pointers that were never filled.
        ASSERT_EQ(bus.problem, QString());
        pathFolder = TestEnvironment::path(u"bin"_s);
        programFolder = TestEnvironment::path(u"program"_s);
        QDir().mkpath(pathFolder);
        QDir().mkpath(programFolder);
        writeProgram(programFolder + u"/ovalith-gifski"_s);
        // The two names keep the connections separate, so the fake and the manager meet as
        // different peers on the bus. TearDown closes them by the same names.
        service = QDBusConnection::connectToBus(bus.address, u"packagekit-service"_s);
        client = QDBusConnection::connectToBus(bus.address, u"packagekit-client"_s);
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(client.isConnected());
        packageKit = std::make_unique<FakePackageKit>(service, pathFolder);
        installer = makeInstaller();
    }
    void TearDown() override {
        // The manager and the fake go first, because both were given a connection that is closed
        // below.
        installer.reset();
        packageKit.reset();
        QDBusConnection::disconnectFromBus(u"packagekit-service"_s);
        QDBusConnection::disconnectFromBus(u"packagekit-client"_s);
    }

    std::unique_ptr<InstallationManager> makeInstaller() {
        auto made = std::make_unique<InstallationManager>();
        // The folder standing in for PATH comes first, the program's own folder second. The fake
        // gets the first one too, so what it installs turns up where the manager searches.
        made->setSearchPlaces({{pathFolder}, programFolder});
        made->setPackageKitBus(client);
        return made;
    }
    // Gives false if neither final state arrives within qWaitFor's default timeout. Waiting this
    // way also runs the event loop, without which no D-Bus reply would be delivered.
    bool waitUntilOver(InstallationManager& manager) {
        return QTest::qWaitFor([&] {
            const Kind kind = manager.state().kind;
            return kind == Kind::done || kind == Kind::error;
        });
    }

    // Declared first and so destroyed last, after the connections that use its address.
    PrivateBus bus;
    QDBusConnection service{QString()};
    QDBusConnection client{QString()};
    QString pathFolder;
    QString programFolder;
    std::unique_ptr<FakePackageKit> packageKit;
    std::unique_ptr<InstallationManager> installer;
};

// Gives each value six decimals and a trailing space, so 0.5 and 1 become "0.500000 1.000000 ".
std::string shown(const QList<double>& values) {
    std::string text;
    for (double value : values)
        text += std::to_string(value) + ' ';
    return text;
}

struct CommandRun {
    int status = -1;
    QString out;
    QString err;
};

// Does no waiting of its own: callers read the status and both texts as soon as this returns, so
// the command has to see the installation through to its end.
CommandRun runToolsInstall(InstallationManager& installer) {
    CommandRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    const CliContext context{QByteArrayList{"install"}, out, err, false};
    run.status = ToolsCommand::run(context, installer);
    out.flush();
    err.flush();
    return run;
}

} // namespace

TEST_F(PackageKitInstallTest, InstallsTheMissingPackagesAndAdoptsTheirTools) {
    ASSERT_TRUE(packageKit->start());
    EXPECT_TRUE(installer->canInstallWithPackageKit());
    EXPECT_EQ(installer->missingPackages(), (QStringList{u"ffmpeg"_s, u"pngquant"_s}));
    EXPECT_EQ(installer->aptGetCommand(), u"sudo apt-get install ffmpeg pngquant"_s);

    QList<double> progress;
    // Connected before the install begins, so that the first value reported is caught as well.
    QObject::connect(installer.get(), &InstallationManager::overallProgressChanged, installer.get(),
                     [&](double value) { progress.append(value); });
    installer->installWithPackageKit();
    // The call returns with the work still under way; the outcome comes later through the event
    // loop.
    EXPECT_EQ(installer->state().kind, Kind::installing);
    ASSERT_TRUE(waitUntilOver(*installer));

    ASSERT_EQ(installer->state().kind, Kind::done)
        << installer->state().errorDescription.toStdString();
    EXPECT_FALSE(installer->isMissingDependencies());
    EXPECT_EQ(ToolLocator::storedPath(ExternalTool::ffmpeg), pathFolder + u"/ffmpeg"_s);
    EXPECT_EQ(ToolLocator::storedPath(ExternalTool::pngquant), pathFolder + u"/pngquant"_s);
    EXPECT_EQ(ToolLocator::storedPath(ExternalTool::gifski), programFolder + u"/ovalith-gifski"_s);

    // Resolved by name, installed by the ids found, trusted packages only, allowed to ask.
    EXPECT_EQ(packageKit->resolved, (QStringList{u"ffmpeg"_s, u"pngquant"_s}));
    EXPECT_EQ(packageKit->installedIds,
              (QStringList{u"ffmpeg;1.0-1;amd64;debian"_s, u"pngquant;1.0-1;amd64;debian"_s}));
    // Compared for equality rather than bit by bit, so any additional flag would fail too.
    EXPECT_EQ(packageKit->installFlags, 2u);
    EXPECT_TRUE(packageKit->hints.contains(u"interactive=true"_s));

    // Fatal because the second value is read below. Three values leave room for a start, a step in
    // between and an end; equal neighbours such as 0, 0.4, 0.4, 1 still count as sorted.
    ASSERT_GE(progress.size(), 3) << shown(progress);
    EXPECT_TRUE(std::is_sorted(progress.cbegin(), progress.cend())) << shown(progress);
    EXPECT_GT(progress.at(1), 0.0);
    EXPECT_LT(progress.at(1), 1.0);
    EXPECT_DOUBLE_EQ(installer->overallProgress(), 1.0);

    // Nothing left for PackageKit to do.
    EXPECT_FALSE(installer->canInstallWithPackageKit());
    EXPECT_TRUE(installer->aptGetCommand().isEmpty());
}

TEST_F(PackageKitInstallTest, ARefusalOrFailureSaysWhyAndGivesTheAptGetCommand) {
    struct Case {
        const char* name;
        Answer answer;
        // The package names the fake knows. The last case leaves out pngquant, so the request
        // fails although the answer is set to install.
        QStringList sources;
        QString why;
    };
    const QList<Case> cases{
        {"refused",
         Answer::refuseAuthorisation,
         {u"ffmpeg"_s, u"pngquant"_s},
         u"The system did not authorise installing ffmpeg, pngquant."_s},
        {"failed",
         Answer::failWithDetails,
         {u"ffmpeg"_s, u"pngquant"_s},
         u"PackageKit could not install ffmpeg, pngquant: The mirror could not be reached."_s},
        {"failed silently",
         Answer::failSilently,
         {u"ffmpeg"_s, u"pngquant"_s},
         u"PackageKit could not install ffmpeg, pngquant."_s},
        {"unknown package",
         Answer::install,
         {u"ffmpeg"_s},
         u"The system's package sources have no package named pngquant."_s},
    };
    ASSERT_TRUE(packageKit->start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        packageKit->answer = c.answer;
        packageKit->sources = c.sources;
        // Each case gets a new manager, so no state is carried over from the case before, while
        // the same fake keeps running with a changed answer.
        installer = makeInstaller();
        installer->installWithPackageKit();
        ASSERT_TRUE(waitUntilOver(*installer));
        ASSERT_EQ(installer->state().kind, Kind::error);
        // The reason names only what went wrong, but the command lists everything missing: with
        // pngquant unknown, it still asks for ffmpeg and pngquant.
        EXPECT_EQ(installer->state().errorDescription,
                  c.why + u" Install them yourself: sudo apt-get install ffmpeg pngquant"_s);
        EXPECT_TRUE(installer->isMissingDependencies());
        EXPECT_TRUE(ToolLocator::storedPath(ExternalTool::ffmpeg).isEmpty());
        // Nothing is half installed: even where ffmpeg is known and only pngquant is not, ffmpeg
        // is not put in place alone.
        EXPECT_TRUE(QDir(pathFolder).isEmpty());
        // The route stays on offer, and so does the command to copy.
        EXPECT_TRUE(installer->canInstallWithPackageKit());
        EXPECT_EQ(installer->aptGetCommand(), u"sudo apt-get install ffmpeg pngquant"_s);
    }
}

TEST_F(PackageKitInstallTest, CancellingStopsTheTransaction) {
    ASSERT_TRUE(packageKit->start());
    packageKit->answer = Answer::waitForCancel;
    installer->installWithPackageKit();
    // Waits for progress past 0.1 so that the cancel meets a transaction already running, not one
    // yet to begin.
    ASSERT_TRUE(QTest::qWaitFor([&] { return installer->overallProgress() > 0.1; }));
    installer->cancelDownloads(); // what Ctrl+C and the views' cancel do
    ASSERT_TRUE(waitUntilOver(*installer));
    // Shows that the cancel reached the service, and that the manager did not merely stop
    // listening.
    EXPECT_TRUE(packageKit->cancelled);
    EXPECT_EQ(installer->state().errorDescription,
              u"Installing ffmpeg, pngquant was cancelled. "
              u"Install them yourself: sudo apt-get install ffmpeg pngquant"_s);
}

TEST_F(PackageKitInstallTest, WithoutPackageKitOnlyTheAptGetCommandIsOffered) {
    // No service on the bus, and no bus at all.
    for (const bool withBus : {true, false}) {
        SCOPED_TRACE(withBus ? "no service" : "no bus");
        // The fixture's fake exists here but is never started, so the connected bus has no service
        // to offer.
        installer = makeInstaller();
        if (!withBus)
            installer->setPackageKitBus(QDBusConnection(u"not-connected"_s));
        EXPECT_FALSE(installer->canInstallWithPackageKit());
        EXPECT_EQ(installer->aptGetCommand(), u"sudo apt-get install ffmpeg pngquant"_s);
        // Called although the route is not on offer: it has to end in an error with the command to
        // copy, not leave the caller waiting.
        installer->installWithPackageKit();
        ASSERT_TRUE(waitUntilOver(*installer));
        EXPECT_EQ(installer->state().errorDescription,
                  u"PackageKit is not available on this system. "
                  u"Install them yourself: sudo apt-get install ffmpeg pngquant"_s);
    }
}

TEST_F(PackageKitInstallTest, ToolsInstallTakesTheSameRoute) {
    struct Case {
        const char* name;
        bool present;
        Answer answer;
        int status;
        QString out;
        QString err;
    };
    const QList<Case> cases{
        {"installed",
         true,
         Answer::install,
         0,
         u"Installing ffmpeg, pngquant with PackageKit; the system may ask for authorisation.\n"_s,
         {}},
        {"refused", true, Answer::refuseAuthorisation, 1,
         u"Installing ffmpeg, pngquant with PackageKit; the system may ask for authorisation.\n"_s,
         u"ovalith tools: The system did not authorise installing ffmpeg, pngquant. Install them "
         u"yourself: sudo apt-get install ffmpeg pngquant\n"_s},
        {"absent",
         false,
         Answer::install,
         1,
         {},
         u"ovalith tools: Missing: ffmpeg, pngquant, and no download server is set. Install with "
         u"your package manager: sudo apt-get install ffmpeg pngquant."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new fake is built while the old one still exists, and the assignment then destroys
        // the old one. Starting comes afterwards, so the two never serve at once, and the absent
        // case is left with no service.
        packageKit = std::make_unique<FakePackageKit>(service, pathFolder);
        if (c.present) {
            ASSERT_TRUE(packageKit->start());
        }
        packageKit->answer = c.answer;
        // Undoes the first case, which installs both tools. The files and the remembered paths,
        // under keys such as ffmpegPath, both go, so that the next case finds the tools missing
        // again.
        for (const QString& name : {u"ffmpeg"_s, u"pngquant"_s}) {
            QFile::remove(QDir(pathFolder).filePath(name));
            PreferenceStore::remove(name + u"Path"_s);
        }
        installer = makeInstaller();
        const CommandRun run = runToolsInstall(*installer);
        EXPECT_EQ(run.status, c.status) << (run.out + run.err).toStdString();
        // Without an expected beginning there is nothing to compare, so this checks instead that
        // PackageKit is not mentioned. Otherwise only the beginning is compared, since more output
        // may follow.
        if (c.out.isEmpty())
            EXPECT_FALSE(run.out.contains(u"PackageKit"_s)) << run.out.toStdString();
        else
            EXPECT_TRUE(run.out.startsWith(c.out)) << run.out.toStdString();
        EXPECT_TRUE(run.err.startsWith(c.err)) << run.err.toStdString();
        if (c.status == 0) {
            EXPECT_TRUE(run.out.contains(u"Tools installed."_s)) << run.out.toStdString();
            EXPECT_TRUE(run.out.contains(pathFolder + u"/ffmpeg"_s)) << run.out.toStdString();
        }
    }
}
