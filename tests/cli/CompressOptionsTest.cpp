/*
 * Checks the short options of the compress command against the preference keys they stand for. A
 * dry run with the short spelling and one with the --set spelling must print the same jobs and
 * leave the same overrides in PreferenceStore. Those overrides are shared by the whole process, so
 * they have to be cleared between runs, or one case would leak into the next. Further tests cover
 * refused values, options that set two keys, and the agreement of the option table with the help
 * text and the quality parser.
 */
#include "cli/CompressOptions.h"
#include "CompressRun.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every preference a run would see through overrides, as text.
QStringList overrides() {
    // The list follows the order of allKeys(), not the order in which options were given, so two
    // runs can be compared directly. Keys without an override are left out; a set one reads like
    // "outputFolder=custom".
    QStringList values;
    for (const prefs::KeyInfo& info : prefs::allKeys())
        if (const auto value = PreferenceStore::overrideOf(info.key))
            values.append(info.key + u'=' + value->toString());
    return values;
}

// The overrides are copied out next to the run's result because preview() clears the store before
// it returns.
struct Outcome {
    CompressRun run;
    QStringList overrides;
};

// A preview of the run (so the jobs can be compared) with only these options in force.
Outcome preview(const QByteArrayList& options, const QByteArrayList& inputs) {
    // Drops whatever an earlier run or test left behind, so that the snapshot holds this run's
    // overrides only.
    PreferenceStore::clearOverrides();
    // A braced list is evaluated from left to right, so the run has set its overrides by the time
    // overrides() reads them. With parentheses that order would not be guaranteed.
    Outcome outcome{CompressRun::with(QByteArrayList{"--dry-run", "--json"} + options + inputs),
                    overrides()};
    PreferenceStore::clearOverrides();
    return outcome;
}

// A command line may name a temporary file the run prepares; its name differs every time.
QString withoutTemporaryNames(QString text) {
    // Matches one path component with a lower-case word and six letters or digits, so
    // "/ovalith-pass-Ab12Cd/x" becomes "/ovalith-temporary/x". Static, so that the expression is
    // built once for all calls.
    static const QRegularExpression temporary(u"/ovalith-[a-z]+-[A-Za-z0-9]{6}/"_s);
    return text.replace(temporary, u"/ovalith-temporary/"_s);
}

// Puts "--set" before each assignment: {"a=1", "b=2"} becomes --set a=1 --set b=2.
QByteArrayList sets(std::initializer_list<const char*> assignments) {
    QByteArrayList arguments;
    for (const char* assignment : assignments)
        arguments << "--set" << assignment;
    return arguments;
}

// Gives each test a folder with a video, a PNG, a JPEG and an animated GIF, so that options for
// videos, images and GIFs all have an input to act on.
class CompressOptionsTest : public testing::Test {
protected:
    void SetUp() override {
        folder = TestEnvironment::path(u"in"_s);
        MediaFixtures::videoClip(folder + u"/clip.mp4"_s, 160, 120, 0.4, 10);
        MediaFixtures::image(folder + u"/photo.png"_s, 120, 80);
        MediaFixtures::image(folder + u"/shot.jpg"_s, 120, 80);
        MediaFixtures::animatedGif(folder + u"/anim.gif"_s, 32, 24, 3);
        // The current folder belongs to the whole process. It is remembered here and put back in
        // TearDown, and moved to the test's own folder so that relative values such as "-o
        // results" resolve there.
        previousFolder = QDir::currentPath();
        QDir::setCurrent(TestEnvironment::path(QString()));
    }
    void TearDown() override { QDir::setCurrent(previousFolder); }

    QString folder;
    QString previousFolder;
};

} // namespace

TEST_F(CompressOptionsTest, EachShortOptionGivesTheSameJobsAsItsSetSpelling) {
    const QByteArray here = raw(QDir::currentPath());
    // The pairs also fix how values are read: case is ignored (MEDIUM), a unique beginning is
    // enough (med), and labels work as well as names (720p for HD). Quality "good" sets four keys,
    // but "acceptable" and "ultra hd" set three, as images have no such level. Folder paths are
    // made absolute and tidied, so "results/../out" ends as "out" in the current folder.
    const struct {
        QByteArrayList options;
        QByteArrayList spelledOut;
    } cases[] = {
        {{"-q", "good"},
         sets({"videoQuality=good", "videoGifQuality=good", "gifQuality=good",
               "imageQuality=good"})},
        {{"--quality=Acceptable"},
         sets({"videoQuality=acceptable", "videoGifQuality=acceptable", "gifQuality=acceptable"})},
        {{"-qultra hd"},
         sets({"videoQuality=ultraHD", "videoGifQuality=ultraHD", "gifQuality=ultraHD"})},
        {{"--video-quality", "MEDIUM"}, sets({"videoQuality=medium"})},
        {{"--gif-quality", "high"}, sets({"videoGifQuality=high", "gifQuality=high"})},
        {{"--image-quality", "med"}, sets({"imageQuality=medium"})},
        {{"--video-format", "webm"}, sets({"outputFormat=webm"})},
        {{"--video-format", "GIF"}, sets({"outputFormat=gif"})},
        {{"--image-format", "WebP"}, sets({"outputImageFormat=webp"})},
        {{"--image-format=same as input"}, sets({"outputImageFormat=same"})},
        {{"--resolution", "720p"}, sets({"videoDimension=HD"})},
        {{"--resolution", "full hd"}, sets({"videoDimension=fullHD"})},
        {{"--image-size", "50"}, sets({"imageDimension=half"})},
        {{"--gif-size", "25%"}, sets({"gifDimension=oneQuarter", "videoGifDimension=oneQuarter"})},
        {{"--codec", "h.265"}, sets({"encodingCodec=libx265"})},
        {{"--max-fps", "30"}, sets({"targetVideoFPS=thirdty"})},
        {{"-o", "results"},
         {"--set", "outputFolder=custom", "--set", "customOutputFolder=" + here + "/results"}},
        {{"-oresults/../out"},
         {"--set", "outputFolder=custom", "--set", "customOutputFolder=" + here + "/out"}},
        {{"--output-folder=" + here + "/x/"},
         {"--set", "outputFolder=custom", "--set", "customOutputFolder=" + here + "/x"}},
        {{"--name-format", "_small"}, sets({"outputFileNameFormat=_small"})},
        {{"--target-size", "10 MB"}, sets({"targetSize=10 MB"})},
        {{"--target-size=1.5MiB"}, sets({"targetSize=1.5MiB"})},
        {{"--remove-input"}, sets({"removeFileAfterCompress=true"})},
        {{"--keep-metadata"}, sets({"retainImageMetadata=true"})},
        {{"--remove-audio"}, sets({"removeAudio=true"})},
        {{"--remove-audio", "--no-remove-audio"}, sets({"removeAudio=false"})},
        // Options and --set apply in order: the later one wins.
        {{"--set", "outputImageFormat=png", "--image-format", "jpg"},
         sets({"outputImageFormat=jpg"})},
    };
    const QByteArrayList inputs{raw(folder)};
    // The baseline without options, against which the loop shows that an option had an effect.
    const Outcome defaults = preview({}, inputs);
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.options.join(' '));
        const Outcome shortly = preview(c.options, inputs);
        const Outcome longhand = preview(c.spelledOut, inputs);
        EXPECT_EQ(shortly.run.status, exitSuccess)
            << name.toStdString() << shortly.run.err.toStdString();
        EXPECT_EQ(longhand.run.status, exitSuccess)
            << name.toStdString() << longhand.run.err.toStdString();
        EXPECT_EQ(withoutTemporaryNames(shortly.run.out), withoutTemporaryNames(longhand.run.out))
            << name.toStdString();
        // Compared besides the jobs, since a preference may differ without changing the preview of
        // these four inputs.
        EXPECT_EQ(shortly.overrides, longhand.overrides) << name.toStdString();
        // Two spellings that were both ignored would also agree, so at least one override more
        // than in the baseline is required. "removeAudio=false" counts too: it is an override even
        // though it switches something off.
        EXPECT_GT(shortly.overrides.size(), defaults.overrides.size()) << name.toStdString();
    }
    // The jobs really change with the options (not all the same preview).
    EXPECT_NE(preview({"--image-format", "webp"}, inputs).run.out, defaults.run.out);
    // The "-o results" case was only a dry run, which must not create the output folder.
    EXPECT_FALSE(QFileInfo::exists(TestEnvironment::path(u"results"_s)));
}

TEST_F(CompressOptionsTest, BadValuesAreUsageErrorsThatListTheAcceptedValues) {
    const QString file = MediaFixtures::textFile(TestEnvironment::path(u"a-file"_s));
    // "h" begins both highest and high and is refused, although "high" in full is accepted
    // elsewhere: an exact name wins over a longer one that starts with it.
    const struct {
        QByteArrayList arguments;
        const char16_t* message;
    } cases[] = {
        {{"-q", "superb"},
         u"Unknown value \"superb\" for --quality; accepted: highest (Highest), high (High), "
         u"good (Good), medium (Medium), acceptable (Acceptable; videos and GIFs only), ultraHD "
         u"(Ultra HD; videos and GIFs only), fullHD (Full HD; videos and GIFs only)"},
        {{"-q", "h"}, u"Ambiguous value \"h\" for --quality (it could be highest or high)"},
        {{"--quality", "28"}, u"Unknown value \"28\" for --quality"},
        {{"--image-format", "gif"},
         u"Unknown value \"gif\" for --image-format; accepted: same (Same as input), jpg (JPG), "
         u"png (PNG), webp (WebP)"},
        {{"--video-format=mkv"}, u"accepted: same (Same as input), mp4 (MP4), webm (WebM), gif"},
        {{"--image-size", "33%"}, u"accepted: same (Same as input), threeQuarters (75%)"},
        {{"--resolution", ""}, u"Unknown value \"\" for --resolution"},
        {{"--max-fps", "thirty"}, u"thirdty (30)"},
        {{"--resolution"}, u"--resolution needs a value; accepted: same (Same as input)"},
        {{"-o", raw(file)}, u"is not a folder"},
        {{"-o"}, u"-o needs a value"},
        {{"--remove-input=yes"}, u"--remove-input takes no value"},
        {{"--no-quality", "good"}, u"Unknown option \"--no-quality\""},
        {{"--target-size", "10 XB"},
         u"Invalid value \"10 XB\" for \"targetSize\"; expected a size in bytes, or with a unit"},
        {{"--target-size=-3MB"}, u"Invalid value \"-3MB\" for \"targetSize\""},
        {{"--target-size"}, u"--target-size needs a value"},
    };
    const QString input = MediaFixtures::image(TestEnvironment::path(u"p.png"_s));
    for (const auto& c : cases) {
        PreferenceStore::clearOverrides();
        // The input comes first so that an option tested without its value, such as
        // "--resolution", is the last argument. With the input after it, the path would be taken
        // as the value.
        const CompressRun result = CompressRun::with(QByteArrayList{raw(input)} + c.arguments);
        EXPECT_EQ(result.status, exitUsage) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringView(c.message))) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    // Only a-file and p.png, made by this test, may be there: no refused run has written a result.
    EXPECT_EQ(QDir(TestEnvironment::path(QString())).entryList(QDir::Files).size(), 2);
}

// An option that sets two keys sets both or neither: "-o" takes a folder path that the store
// refuses after the folder choice itself would have been accepted.
TEST(CompressOptionsApply, ARefusedValueChangesNoKey) {
    PreferenceStore::clearOverrides();
    const CompressOptions::Option* folder = CompressOptions::find(u"-o"_s);
    ASSERT_TRUE(folder);
    // A string holding one null character is not empty, yet it is no usable path, so the refusal
    // comes from customOutputFolder, the second key.
    const auto problem = CompressOptions::apply(*folder, QString(QChar()), false);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(PreferenceStore::overrideOf(u"outputFolder"_s), std::nullopt)
        << problem->toStdString();
    EXPECT_EQ(PreferenceStore::overrideOf(u"customOutputFolder"_s), std::nullopt);
    // No problem returned means success. The same option with a usable path sets the key, so the
    // refusal above was due to the value.
    EXPECT_EQ(CompressOptions::apply(*folder, TestEnvironment::path(u"out"_s), false),
              std::nullopt);
    EXPECT_EQ(PreferenceStore::overrideOf(u"outputFolder"_s), QVariant(u"custom"_s));
    // Later tests in the same process would otherwise see the custom folder.
    PreferenceStore::clearOverrides();
}

TEST_F(CompressOptionsTest, HelpShowsEveryOptionWithItsValuesAndLabels) {
    const CompressRun help = CompressRun::with({"--help"});
    EXPECT_EQ(help.status, exitSuccess);
    const QString text = help.out.simplified(); // values may wrap onto the next line
    for (const CompressOptions::Option& option : CompressOptions::all()) {
        EXPECT_TRUE(text.contains(option.longName)) << option.longName.toStdString();
        // The closing bracket is left out of the search because a remark may follow the label, as
        // in "acceptable (Acceptable; videos and GIFs only)".
        for (const CompressOptions::Choice& choice : option.choices)
            EXPECT_TRUE(text.contains(choice.name + u" ("_s + choice.label))
                << choice.name.toStdString();
    }
    for (const char16_t* general : {u"--set KEY=VALUE", u"-n, --dry-run", u"--json", u"--verbose"})
        EXPECT_TRUE(text.contains(QStringView(general)));
}

// The table and VideoQuality::parse each know the quality names, so a name added or changed in the
// table alone fails here.
TEST(CompressOptionsTable, QualityNamesAreWhatTheQualityParserReads) {
    const CompressOptions::Option* quality = CompressOptions::find(u"-q"_s);
    ASSERT_TRUE(quality);
    // The exact count also keeps the loop from passing on an empty list.
    EXPECT_EQ(quality->choices.size(), 7);
    for (const CompressOptions::Choice& choice : quality->choices) {
        const auto parsed = VideoQuality::parse(choice.name);
        ASSERT_TRUE(parsed) << choice.name.toStdString();
        EXPECT_EQ(parsed->label(), choice.label);
    }
}
