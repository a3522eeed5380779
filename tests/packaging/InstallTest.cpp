#include "model/FileType.h"
#include "platform/ApplicationId.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A status of -1 stands for a program that did not start or that crashed. Exit codes are not
// negative on Linux, so it cannot be mistaken for one.
struct ProgramRun {
    int status = -1;
    QString output;
};

ProgramRun
runProgram(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    // Both output channels land in one text, so a failing check can print the errors along with
    // the normal output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {-1, program + u" did not start"_s};
    process.waitForFinished(240000);
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {status, QString::fromUtf8(process.readAll())};
}

// The cmake that configured this build, as its cache records it.
QString cmakeProgram() {
    // The install should run with the same cmake that configured the build, since another one on
    // PATH may be of a different version.
    QFile cache(QDir(TestEnvironment::buildDir()).filePath(u"CMakeCache.txt"_s));
    if (cache.open(QIODevice::ReadOnly)) {
        // The multiline option lets ^ and $ match at each line of the cache. Without it they would
        // match only at the ends of the whole text.
        const auto match = QRegularExpression(u"^CMAKE_COMMAND:INTERNAL=(.*)$"_s,
                                              QRegularExpression::MultilineOption)
                               .match(QString::fromUtf8(cache.readAll()));
        if (match.hasMatch())
            return match.captured(1).trimmed();
    }
    // With no readable cache or no such entry, the name is left for PATH to resolve.
    return u"cmake"_s;
}

// A file that cannot be read gives an empty text, so the comparisons that follow fail instead of
// the helper.
QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns the rest of the first matching line, without the prefix: "Icon=abc" searched for "Icon="
// gives "abc". A missing line and an empty value both give an empty text.
QString lineStartingWith(const QString& text, const QString& start) {
    for (const QString& line : text.split(u'\n'))
        if (line.startsWith(start))
            return line.mid(start.size());
    return {};
}

const QStringList iconSizes{u"16"_s, u"32"_s, u"48"_s, u"64"_s, u"128"_s, u"256"_s};
const QStringList iconChoices{u"AppIcon"_s, u"OvalithBlue"_s, u"Ovalith-sorrel-light"_s,
                              u"Ovalith-sorrel-dark"_s, u"Ovalith-Brisk"_s};

// Installs the build as a package would (prefix /usr) into a staging folder of the test's own.
class InstallTest : public ::testing::Test {
protected:
    // DESTDIR is put in front of the prefix when files are copied, so they land under stage/usr
    // while paths written inside them still say /usr. A failed install is fatal here, which keeps
    // the test body from running on a half-filled folder.
    void SetUp() override {
        stage = TestEnvironment::path(u"stage"_s);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DESTDIR"_s, stage);
        const ProgramRun install = runProgram(
            cmakeProgram(), {u"--install"_s, TestEnvironment::buildDir(), u"--prefix"_s, u"/usr"_s},
            environment);
        ASSERT_EQ(install.status, 0) << install.output.toStdString();
    }
    // Takes a path relative to the prefix, without a leading slash.
    QString installed(const QString& relative) const { return stage + u"/usr/"_s + relative; }

    QString stage;
};

} // namespace

TEST_F(InstallTest, PutsEveryFileInItsStandardPlace) {
    const QString id = applicationId();
    QStringList expected{
        u"bin/ovalith"_s,
        u"bin/ovalith-desktop"_s,
        u"bin/ovalith-gifski"_s,
        u"share/applications/"_s + id + u".desktop"_s,
        u"share/metainfo/"_s + id + u".metainfo.xml"_s,
        u"lib/systemd/user/ovalith-watch.service"_s,
        u"share/doc/ovalith/README.md"_s,
        u"share/doc/ovalith/CHANGELOG.md"_s,
        u"share/doc/ovalith/changelog.gz"_s,
        u"share/doc/ovalith/changelog.Debian.gz"_s,
        u"share/doc/ovalith/copyright"_s,
        u"share/man/man1/ovalith.1.gz"_s,
        u"share/man/man1/ovalith-gifski.1.gz"_s,
        u"share/man/man1/ovalith-desktop.1.gz"_s,
        u"share/lintian/overrides/ovalith"_s,
        u"share/icons/hicolor/scalable/apps/"_s + id + u".svg"_s,
    };
    QStringList iconNames{id};
    for (const QString& choice : iconChoices)
        iconNames.append(id + u'-' + choice);
    for (const QString& name : iconNames) {
        expected.append(u"share/icons/hicolor/scalable/apps/"_s + name + u".svg"_s);
        expected.append(u"share/icons/hicolor/scalable/apps/"_s + name + u"_menubar.svg"_s);
        for (const QString& size : iconSizes)
            expected.append(u"share/icons/hicolor/%1x%1/apps/%2.png"_s.arg(size, name));
    }
    if (QFileInfo::exists(
            QStringLiteral(OVALITH_TEST_SOURCE_DIR "/../packaging/bash-completion/ovalith")))
        expected.append(u"share/bash-completion/completions/ovalith"_s);
    for (const QString& relative : expected)
        EXPECT_TRUE(QFileInfo(installed(relative)).isFile()) << relative.toStdString();
    for (const QString& program :
         {u"bin/ovalith"_s, u"bin/ovalith-desktop"_s, u"bin/ovalith-gifski"_s})
        EXPECT_TRUE(QFileInfo(installed(program)).isExecutable()) << program.toStdString();

    // The PNGs are drawn at their own size, not one picture under many names.
    for (const QString& size : iconSizes) {
        const QString png = installed(u"share/icons/hicolor/%1x%1/apps/%2.png"_s.arg(size, id));
        QFile file(png);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << png.toStdString();
        const QByteArray header = file.read(24); // PNG signature, IHDR length and type, size
        ASSERT_EQ(header.size(), 24);
        const auto width = (uchar(header[16]) << 24) | (uchar(header[17]) << 16) |
                           (uchar(header[18]) << 8) | uchar(header[19]);
        EXPECT_EQ(QString::number(width), size);
    }

    const QString unit = readText(installed(u"lib/systemd/user/ovalith-watch.service"_s));
    EXPECT_EQ(lineStartingWith(unit, u"ExecStart="_s), u"/usr/bin/ovalith watch"_s);
}

TEST_F(InstallTest, DesktopEntryAndMetainfoPassTheDesktopValidators) {
    const QString id = applicationId();
    const QString desktopFile = installed(u"share/applications/"_s + id + u".desktop"_s);
    const QString metainfo = installed(u"share/metainfo/"_s + id + u".metainfo.xml"_s);

    // The validator can print hints and still exit with 0, so its output is checked as well as its
    // status.
    const ProgramRun desktopCheck = runProgram(u"desktop-file-validate"_s, {desktopFile});
    EXPECT_EQ(desktopCheck.status, 0) << desktopCheck.output.toStdString();
    EXPECT_TRUE(desktopCheck.output.trimmed().isEmpty()) // not even a hint
        << desktopCheck.output.toStdString();
    // Without network access the result depends on the file alone, not on whether the links in it
    // answer.
    const ProgramRun metainfoCheck =
        runProgram(u"appstreamcli"_s, {u"validate"_s, u"--no-net"_s, metainfo});
    EXPECT_EQ(metainfoCheck.status, 0) << metainfoCheck.output.toStdString();

    const QString entry = readText(desktopFile);
    EXPECT_EQ(lineStartingWith(entry, u"Exec="_s), u"ovalith %U"_s);
    EXPECT_EQ(lineStartingWith(entry, u"Icon="_s), id);
    // Entries end with a semicolon, which would leave an empty last part if empty parts were kept.
    const QStringList types =
        lineStartingWith(entry, u"MimeType="_s).split(u';', Qt::SkipEmptyParts);
    ASSERT_FALSE(types.isEmpty());
    EXPECT_EQ(types.first(), u"x-scheme-handler/ovalith"_s);
    // Every file type offered to "Open With" is one Ovalith can compress.
    const QMimeDatabase database;
    // The first entry is the URL scheme, which has no file suffix, so the check starts at the
    // second. The others go from type to suffix to classification, as video/mp4 becomes a name
    // like "file.mp4".
    for (const QString& name : types.mid(1)) {
        const QMimeType type = database.mimeTypeForName(name);
        ASSERT_TRUE(type.isValid()) << name.toStdString();
        EXPECT_TRUE(FileType::classify(u"file."_s + type.preferredSuffix()).isSupported())
            << name.toStdString();
    }
    for (const QString& common : {u"video/mp4"_s, u"video/quicktime"_s, u"video/webm"_s,
                                  u"image/png"_s, u"image/jpeg"_s, u"image/gif"_s})
        EXPECT_TRUE(types.contains(common)) << common.toStdString();

    const QString component = readText(metainfo);
    EXPECT_TRUE(component.contains(u"<id>"_s + id + u"</id>"_s));
    // Software centres link the metainfo to the launcher through this id, so it must equal the
    // desktop file's name.
    EXPECT_TRUE(component.contains(u"<launchable type=\"desktop-id\">"_s + id + u".desktop<"_s));
}

// The package's copyright file is machine-readable and gives Ovalith the licence the AppStream
// metainfo states.
TEST_F(InstallTest, CopyrightFileStatesTheMetainfosLicence) {
    const QString copyright = readText(installed(u"share/doc/ovalith/copyright"_s));
    EXPECT_TRUE(copyright.startsWith(
        u"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"_s));
    const auto ownLicence = QRegularExpression(u"^Files: \\*\n(?:[A-Za-z-]+: .*\n)*?"
                                               "License: (.*)$"_s,
                                               QRegularExpression::MultilineOption)
                                .match(copyright);
    ASSERT_TRUE(ownLicence.hasMatch()) << copyright.toStdString();
    const auto metainfoLicence =
        QRegularExpression(u"<project_license>(.*)</project_license>"_s)
            .match(
                readText(installed(u"share/metainfo/"_s + applicationId() + u".metainfo.xml"_s)));
    ASSERT_TRUE(metainfoLicence.hasMatch());
    EXPECT_EQ(ownLicence.captured(1).toStdString(), metainfoLicence.captured(1).toStdString());
}

TEST_F(InstallTest, InstalledOvalithFindsItsGifEncoderBesideItself) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With PATH pointing at a test folder, a gifski installed on the machine cannot be found and
    // hide a failed lookup beside the program.
    environment.insert(u"PATH"_s, TestEnvironment::path(u"nothing"_s)); // no other tools
    // Only builds with the address sanitizer read this. A leak report at exit would otherwise mix
    // into the merged output.
    environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    const ProgramRun status =
        runProgram(installed(u"bin/ovalith"_s), {u"tools"_s, u"status"_s}, environment);
    const QString gifskiLine = lineStartingWith(status.output, u"gifski"_s);
    EXPECT_TRUE(gifskiLine.contains(installed(u"bin/ovalith-gifski"_s)))
        << status.output.toStdString();
}

TEST(UserInstall, AUserPrefixGetsAUnitThatRunsItsOwnOvalith) {
    const QString prefix = QDir::home().filePath(u".local"_s);
    // No DESTDIR this time: the prefix is the real target, so the paths inside the unit can be
    // compared with it directly.
    const ProgramRun install = runProgram(
        cmakeProgram(), {u"--install"_s, TestEnvironment::buildDir(), u"--prefix"_s, prefix});
    ASSERT_EQ(install.status, 0) << install.output.toStdString();
    // A user prefix takes its unit from share/systemd/user, where systemd looks below the home
    // folder, while the /usr install uses lib/systemd/user.
    const QString unit = readText(prefix + u"/share/systemd/user/ovalith-watch.service"_s);
    EXPECT_EQ(lineStartingWith(unit, u"ExecStart="_s), prefix + u"/bin/ovalith watch"_s);
    EXPECT_EQ(lineStartingWith(unit, u"Documentation="_s),
              u"file://"_s + prefix + u"/share/doc/ovalith/README.md"_s);
    EXPECT_TRUE(
        QFileInfo(prefix + u"/share/applications/"_s + applicationId() + u".desktop"_s).isFile());
}
