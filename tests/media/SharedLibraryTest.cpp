#include "media/SharedLibrary.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(SharedLibrary, BindsFunctionsAndSaysWhatIsMissing) {
    double (*cosine)(double) = nullptr;
    SharedLibrary missing("libovalith-no-such-library.so.1");
    EXPECT_FALSE(missing.isOpen());
    EXPECT_NE(missing.error().find("libovalith-no-such-library.so.1"), std::string::npos);
    EXPECT_FALSE(missing.bind(cosine, "cos"));
    EXPECT_EQ(cosine, nullptr);

    SharedLibrary math("libm.so.6");
    ASSERT_TRUE(math.isOpen()) << math.error();
    ASSERT_TRUE(math.bind(cosine, "cos"));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    void (*nothing)() = nullptr;
    EXPECT_FALSE(math.bind(nothing, "ovalith_no_such_function"));
    EXPECT_NE(math.error().find("ovalith_no_such_function"), std::string::npos);
}

namespace {

QString neededLibraries(const QString& program) {
    QProcess readelf;
    readelf.start(u"readelf"_s,
                  {u"--dynamic"_s, QDir(TestEnvironment::buildDir()).filePath(program)});
    readelf.waitForFinished(60000);
    return QString::fromUtf8(readelf.readAllStandardOutput());
}

} // namespace

// FFmpeg and librsvg bring some hundred libraries between them; every launch, the desktop
// application's first, would load them before its first window. The command line does not even
// load the windows' libraries, which would double the start of every command, nor the HEIC and
// raw decoders with their codecs.
TEST(SharedLibrary, TheProgramsLoadOnlyWhatEveryLaunchNeeds) {
    for (const QString& program : {u"ovalith"_s, u"ovalith-desktop"_s}) {
        SCOPED_TRACE(program.toStdString());
        const QString entries = neededLibraries(program);
        ASSERT_TRUE(entries.contains(u"libQt6Core"_s)) << entries.toStdString();
        for (const QString& library :
             {u"libavformat"_s, u"libavcodec"_s, u"libavutil"_s, u"librsvg"_s, u"libcairo"_s})
            EXPECT_FALSE(entries.contains(library)) << library.toStdString();
    }
    const QString commandLine = neededLibraries(u"ovalith"_s);
    for (const QString& library : {u"libQt6Quick"_s, u"libQt6Qml"_s, u"libQt6Widgets"_s,
                                   u"libQt6Multimedia"_s, u"libheif"_s, u"libraw"_s})
        EXPECT_FALSE(commandLine.contains(library)) << library.toStdString();
    EXPECT_TRUE(neededLibraries(u"ovalith-desktop"_s).contains(u"libQt6Quick"_s));
}
