/*
 * Checks the run-time loader for shared libraries, and that the built program leaves the heavy
 * media libraries to it. The first test opens one library that does not exist and one that does,
 * the second reads the program's dynamic section with readelf.
 */
#include "platform/SharedLibrary.h"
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
    // Binding on a library that did not open fails softly and leaves the pointer null, so a caller
    // can test either one.
    EXPECT_FALSE(missing.bind(cosine, "cos"));
    EXPECT_EQ(cosine, nullptr);

    SharedLibrary math("libm.so.6");
    ASSERT_TRUE(math.isOpen()) << math.error();
    ASSERT_TRUE(math.bind(cosine, "cos"));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    void (*nothing)() = nullptr;
    EXPECT_FALSE(math.bind(nothing, "ovalith_no_such_function"));
    // The error now names the function, although the library itself opened well.
    EXPECT_NE(math.error().find("ovalith_no_such_function"), std::string::npos);
}

// FFmpeg and librsvg bring some hundred libraries between them; every launch, the desktop
// application's first, would load them before its first window.
TEST(SharedLibrary, TheProgramOpensFFmpegAndLibrsvgOnlyWhenItUsesThem) {
    QProcess readelf;
    readelf.start(u"readelf"_s,
                  {u"--dynamic"_s, QDir(TestEnvironment::buildDir()).filePath(u"ovalith"_s)});
    ASSERT_TRUE(readelf.waitForFinished(60000));
    const QString entries = QString::fromUtf8(readelf.readAllStandardOutput());
    // Proves that readelf gave a real listing. On an empty text the checks below would all pass.
    ASSERT_TRUE(entries.contains(u"libQt6Core"_s)) << entries.toStdString();
    for (const QString& library :
         {u"libavformat"_s, u"libavcodec"_s, u"libavutil"_s, u"librsvg"_s, u"libcairo"_s})
        EXPECT_FALSE(entries.contains(library)) << library.toStdString();
}
