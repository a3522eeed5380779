#include "app/installer/InstallerViewModel.h"
#include "settings/Preferences.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Kind = InstallationManager::State::Kind;
using Face = InstallerFace::Kind;

namespace {

void writeFile(const QString& path, bool executable) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    if (executable)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// An installer in the test's home that finds the given tools installed, and PackageKit only
// where a test puts it: on a private bus with nothing on it.
struct Installation {
    PrivateBus bus;
    InstallationManager installer;
    std::unique_ptr<InstallerViewModel> model;

    explicit Installation(bool toolsInstalled) {
        const QString bin = TestEnvironment::path(u"bin"_s);
        const QString program = TestEnvironment::path(u"program"_s);
        QDir().mkpath(bin);
        QDir().mkpath(program);
        if (toolsInstalled) {
            writeFile(bin + u"/ffmpeg"_s, true);
            writeFile(bin + u"/pngquant"_s, true);
            writeFile(program + u"/ovalith-gifski"_s, true);
        }
        installer.setSearchPlaces({{bin}, program});
        installer.setPackageKitBus(
            QDBusConnection::connectToBus(bus.address, u"installer-test-bus"_s));
        model = std::make_unique<InstallerViewModel>(installer);
    }
    ~Installation() { QDBusConnection::disconnectFromBus(u"installer-test-bus"_s); }

    bool waitUntilOver() {
        return QTest::qWaitFor(
            [this] {
                const Kind kind = installer.state().kind;
                return kind == Kind::done || kind == Kind::error;
            },
            30000);
    }
};

} // namespace

TEST(InstallerViewModel, ShowsTheFaceOfEachInstallerState) {
    // Nothing started yet.
    {
        prefs::installer::toolServerURL.write(QString());
        Installation installation(false);
        const InstallerViewModel& model = *installation.model;
        EXPECT_EQ(model.face(), Face::progress);
        EXPECT_EQ(model.faceName(), u"progress"_s);
        EXPECT_EQ(model.title(), u"We’re getting things ready for you."_s);
        EXPECT_EQ(model.detail(), u"This usually takes a few minutes."_s);
        EXPECT_EQ(model.progressText(), u"0%"_s);
        EXPECT_FALSE(model.showsTryAgain());
        // No server can fill the tools folder: the distribution's command is there already.
        EXPECT_EQ(model.aptGetCommand(), u"sudo apt-get install ffmpeg pngquant"_s);
        EXPECT_FALSE(model.offersPackageManager()); // no PackageKit on this bus
    }
    // Downloading from a server (that never answers), then failing.
    {
        prefs::installer::toolServerURL.write(u"https://127.0.0.1:9/"_s);
        Installation installation(false);
        const InstallerViewModel& model = *installation.model;
        installation.model->shown(InstallerViewModel::Place::onboarding);
        ASSERT_EQ(installation.installer.state().kind, Kind::installing);
        EXPECT_EQ(model.face(), Face::progress);
        EXPECT_TRUE(model.aptGetCommand().isEmpty()); // the server is the way, while it runs

        installation.installer.setProgress(ExternalTool::ffmpeg, 0.9);
        installation.installer.updateOverallProgress();
        EXPECT_TRUE(QTest::qWaitFor([&] { return model.progressText() == u"30%"_s; }, 5000))
            << model.progressText().toStdString();
        EXPECT_DOUBLE_EQ(model.progress(), 0.3);

        ASSERT_TRUE(installation.waitUntilOver());
        ASSERT_EQ(installation.installer.state().kind, Kind::error);
        EXPECT_EQ(model.face(), Face::error);
        EXPECT_EQ(model.title(), u"Sorry, something went wrong"_s);
        EXPECT_EQ(model.detail(), installation.installer.state().errorDescription);
        EXPECT_FALSE(model.detail().isEmpty());
        EXPECT_TRUE(model.showsTryAgain());
        EXPECT_TRUE(model.aptGetCommand().isEmpty()); // a server is set: retrying is the way
    }
    // Without a server the failure says what is missing, and the command installs it.
    {
        prefs::installer::toolServerURL.write(QString());
        Installation installation(false);
        const InstallerViewModel& model = *installation.model;
        installation.model->shown(InstallerViewModel::Place::onboarding);
        ASSERT_EQ(installation.installer.state().kind, Kind::error);
        EXPECT_EQ(model.face(), Face::error);
        EXPECT_TRUE(model.detail().startsWith(u"Missing: ffmpeg, pngquant, gifski"_s))
            << model.detail().toStdString();
        EXPECT_EQ(model.aptGetCommand(), u"sudo apt-get install ffmpeg pngquant"_s);
    }
    // Everything installed.
    {
        prefs::installer::toolServerURL.write(QString());
        Installation installation(true);
        const InstallerViewModel& model = *installation.model;
        installation.model->shown(InstallerViewModel::Place::onboarding);
        ASSERT_EQ(installation.installer.state().kind, Kind::done);
        EXPECT_EQ(model.face(), Face::done);
        EXPECT_EQ(model.title(), u"Install Complete 🎉"_s);
        EXPECT_FALSE(model.showsTryAgain());
        EXPECT_TRUE(model.aptGetCommand().isEmpty());
        EXPECT_FALSE(model.offersPackageManager());
    }
}

// The onboarding installs from a fresh tools folder and retries with another; the main window
// only adds what is missing, both when shown and on "Try Again".
TEST(InstallerViewModel, EachPlaceStartsAndRetriesItsOwnWay) {
    prefs::installer::toolServerURL.write(QString());
    Installation installation(false);
    InstallerViewModel& model = *installation.model;
    const QString marker = installation.installer.directoryPath() + u"/marker"_s;
    const QString trashed = TestEnvironment::trashFolder() + u"/.Ovalith_dependencies/marker"_s;
    writeFile(marker, false);

    model.shown(InstallerViewModel::Place::mainWindow); // idle: install what is missing
    EXPECT_EQ(installation.installer.state().kind, Kind::error);
    EXPECT_TRUE(QFileInfo::exists(marker));
    model.tryAgain(InstallerViewModel::Place::mainWindow);
    EXPECT_EQ(installation.installer.state().kind, Kind::error);
    EXPECT_TRUE(QFileInfo::exists(marker));

    model.shown(InstallerViewModel::Place::onboarding); // after a failure: waits for "Try Again"
    EXPECT_TRUE(QFileInfo::exists(marker));
    model.shown(InstallerViewModel::Place::mainWindow);
    EXPECT_TRUE(QFileInfo::exists(marker));

    model.tryAgain(InstallerViewModel::Place::onboarding); // a fresh tools folder
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_TRUE(QFileInfo::exists(trashed));
    EXPECT_EQ(installation.installer.state().kind, Kind::error);

    // A fresh installer shown in the onboarding installs from scratch too.
    writeFile(marker, false);
    InstallationManager fresh;
    fresh.setSearchPlaces(installation.installer.searchPlaces());
    InstallerViewModel onboardingView(fresh);
    onboardingView.shown(true);
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_EQ(onboardingView.faceName(), u"error"_s);
}
