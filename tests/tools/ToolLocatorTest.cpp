#include "tools/ToolLocator.h"

#include "settings/Preferences.h"
#include "support/TestEnvironment.h"
#include "tools/QtPrinting.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Parent folders are made first because opening a QFile for writing does not create them. The path
// is returned so a call can be nested in a preference write.
QString makeProgram(const QString& path, bool executable = true) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n");
    file.close();
    file.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                   : QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

} // namespace

TEST(ToolLocator, AdoptsToolsOnThePathAndTheGifEncoderBesideTheProgram) {
    const QString bin = TestEnvironment::path(u"bin"_s);
    const QString emptyBin = TestEnvironment::path(u"empty"_s);
    const QString program = TestEnvironment::path(u"program"_s);
    QDir().mkpath(emptyBin);
    makeProgram(bin + u"/ffmpeg"_s);
    makeProgram(bin + u"/pngquant"_s);
    makeProgram(bin + u"/gifski"_s); // a distribution gifski cannot read video: not adopted
    makeProgram(program + u"/ovalith-gifski"_s);

    // The empty folder comes first, so finding the tools in bin shows that the search carries on
    // past a folder without a match.
    const ToolLocator locator({{emptyBin, bin}, program});
    const QList<ExternalTool> adopted = locator.adoptInstalledTools();

    // List equality also fixes the order: adopted tools come back in the order of
    // allExternalTools.
    EXPECT_EQ(adopted, QList<ExternalTool>(allExternalTools.begin(), allExternalTools.end()));
    EXPECT_EQ(prefs::installer::ffmpegPath.read(), bin + u"/ffmpeg"_s);
    EXPECT_EQ(prefs::installer::pngquantPath.read(), bin + u"/pngquant"_s);
    EXPECT_EQ(prefs::installer::gifskiPath.read(), program + u"/ovalith-gifski"_s);
    // Adopted once, nothing is adopted again.
    EXPECT_TRUE(locator.adoptInstalledTools().isEmpty());
}

TEST(ToolLocator, KeepsUsableLocationsAndReplacesOnlyUnusableOnes) {
    const QString bin = TestEnvironment::path(u"bin"_s);
    makeProgram(bin + u"/ffmpeg"_s);
    makeProgram(bin + u"/pngquant"_s);
    const QString chosen = makeProgram(TestEnvironment::path(u"mine/my-ffmpeg"_s));
    prefs::installer::ffmpegPath.write(chosen);
    // This file exists but lacks the execute bit, so a stored path counts as unusable even when
    // something is there.
    prefs::installer::pngquantPath.write(makeProgram(TestEnvironment::path(u"plain"_s), false));
    prefs::installer::gifskiPath.write(TestEnvironment::path(u"gone/gifski"_s));

    // With no program folder, gifski has no replacement, and its dead path is kept rather than
    // cleared.
    const QList<ExternalTool> adopted = ToolLocator({{bin}, {}}).adoptInstalledTools();

    EXPECT_EQ(adopted, QList<ExternalTool>{ExternalTool::pngquant});
    EXPECT_EQ(prefs::installer::ffmpegPath.read(), chosen);
    EXPECT_EQ(prefs::installer::pngquantPath.read(), bin + u"/pngquant"_s);
    EXPECT_EQ(prefs::installer::gifskiPath.read(), TestEnvironment::path(u"gone/gifski"_s));
}

TEST(ToolLocator, IgnoresFilesThatAreNotExecutable) {
    const QString bin = TestEnvironment::path(u"bin"_s);
    makeProgram(bin + u"/ffmpeg"_s, false);
    // Folders normally carry execute permission too, so a permission check alone would accept this
    // one.
    QDir().mkpath(bin + u"/pngquant"_s); // a folder of that name
    const ToolLocator locator({{bin}, bin});
    EXPECT_EQ(locator.findInstalled(ExternalTool::ffmpeg), std::nullopt);
    EXPECT_EQ(locator.findInstalled(ExternalTool::pngquant), std::nullopt);
    EXPECT_EQ(locator.findInstalled(ExternalTool::gifski), std::nullopt);
    EXPECT_TRUE(locator.adoptInstalledTools().isEmpty());
    EXPECT_FALSE(prefs::installer::ffmpegPath.isStored());
}
