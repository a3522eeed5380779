/*
 * Picks a user interface language and checks what follows from the choice. The wanted languages
 * are read from environment variables, the first one with a translation is installed, and labels,
 * sizes, durations and dates then come out in its form. The environments are built by hand and
 * passed in. Installing a language changes state shared by the whole process, so the fixture
 * undoes it after each test.
 */
#include "i18n/UiLanguage.h"
#include "history/ByteCountText.h"
#include "history/DurationText.h"
#include "model/EnumTable.h"
#include "model/ImageQuality.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test starts and ends in English, with the locale it found.
class UiLanguageTest : public ::testing::Test {
protected:
    void TearDown() override {
        // An empty list selects English. Installing a language also changes the default locale, so
        // the saved locale has to be set after this call, not before it.
        UiLanguage::install({});
        QLocale::setDefault(m_locale);
    }

private:
    // Copies the default locale when the fixture is built, which is before the test body installs
    // anything.
    QLocale m_locale;
};

QProcessEnvironment environmentOf(std::initializer_list<std::pair<QString, QString>> variables) {
    QProcessEnvironment environment;
    for (const auto& [name, value] : variables)
        environment.insert(name, value);
    return environment;
}

} // namespace

TEST_F(UiLanguageTest, LanguageListFirstThenTheFirstLocaleVariableSet) {
    // A non-empty LANGUAGE wins, then LC_ALL, LC_MESSAGES and LANG. Codeset and modifier are cut
    // off: "de_AT.UTF-8@euro" gives de_AT. "de::POSIX:fr" gives de alone, as fr after POSIX is not
    // taken.
    const struct {
        QProcessEnvironment environment;
        QStringList languages;
    } cases[] = {
        {environmentOf({{u"LANGUAGE"_s, u"de:fr"_s}, {u"LANG"_s, u"es_ES.UTF-8"_s}}),
         {u"de"_s, u"fr"_s}},
        {environmentOf({{u"LANGUAGE"_s, u"de_AT.UTF-8@euro"_s}}), {u"de_AT"_s}},
        {environmentOf({{u"LANGUAGE"_s, u""_s}, {u"LANG"_s, u"de_DE.UTF-8"_s}}), {u"de_DE"_s}},
        {environmentOf({{u"LC_ALL"_s, u"fr_FR.UTF-8"_s},
                        {u"LC_MESSAGES"_s, u"de_DE.UTF-8"_s},
                        {u"LANG"_s, u"es_ES.UTF-8"_s}}),
         {u"fr_FR"_s}},
        {environmentOf({{u"LC_MESSAGES"_s, u"de_CH"_s}, {u"LANG"_s, u"es_ES.UTF-8"_s}}),
         {u"de_CH"_s}},
        {environmentOf({{u"LANG"_s, u"C.UTF-8"_s}}), {}},
        {environmentOf({{u"LANGUAGE"_s, u"de::POSIX:fr"_s}}), {u"de"_s}},
        {environmentOf({}), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UiLanguage::requested(c.environment), c.languages)
            << c.environment.toStringList().join(u' ').toStdString();
}

TEST_F(UiLanguageTest, FirstTranslatedLanguageWinsAndEnglishIsTheFallback) {
    EXPECT_TRUE(UiLanguage::available().contains(u"de"_s));
    // de_AT falls back to de, and xx is passed over for the next entry. en_GB ahead of de gives
    // English, so English counts as a match in its own place and not just as the last resort.
    const struct {
        QStringList languages;
        QString chosen;
        QString shown;
    } cases[] = {
        {{u"de_AT"_s}, u"de"_s, u"Hoch"_s},
        {{u"xx"_s, u"de"_s}, u"de"_s, u"Hoch"_s},
        {{u"en_GB"_s, u"de"_s}, u"en"_s, u"High"_s},
        {{u"xx"_s}, u"en"_s, u"High"_s},
        {{}, u"en"_s, u"High"_s},
    };
    for (const auto& c : cases) {
        // The cases run without a reset between them, so installing must also replace the language
        // before it: the third case has to show "High" right after German.
        EXPECT_EQ(UiLanguage::install(c.languages), c.chosen)
            << c.languages.join(u':').toStdString();
        EXPECT_EQ(label(ImageQuality::high), c.shown) << c.languages.join(u':').toStdString();
    }
    UiLanguage::install({u"de"_s});
    // The English picker text stays what the command line accepts.
    EXPECT_EQ(englishLabel(ImageQuality::high), u"High"_s);
    // Qt's own texts follow when the system has Qt's German translation.
    if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_de.qm"_s)) {
        // Context and source text must match Qt's own catalog exactly; otherwise translate() hands
        // back "&Yes".
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), u"&Ja"_s);
    }
}

// Under a plain C locale (as in the tests' environment) German texts come with German numbers,
// sizes and dates; plurals take the German forms.
TEST_F(UiLanguageTest, GermanShowsNumbersSizesAndDatesInGermanForm) {
    if (QLocale::system().language() != QLocale::C)
        GTEST_SKIP() << "the system locale decides the forms here";
    UiLanguage::install({u"de"_s});
    EXPECT_EQ(ByteCountText::format(1'500'000), u"1,5 MB"_s);
    // 12.345678901 GB is rounded to two decimals, while 1,5 MB above shows that a trailing zero is
    // dropped.
    EXPECT_EQ(ByteCountText::format(12'345'678'901), u"12,35 GB"_s);
    EXPECT_EQ(ByteCountText::format(1), u"1 Byte"_s);
    EXPECT_EQ(DurationText::format(3725), u"1 Stunde, 2 Minuten, 5 Sekunden"_s);
    // Units that are zero, here hours and minutes, are left out.
    EXPECT_EQ(DurationText::format(86400 * 1234 + 1), u"1.234 Tage, 1 Sekunde"_s);
    EXPECT_EQ(QLocale().toString(QDate(2027, 1, 5), QLocale::LongFormat),
              u"Dienstag, 5. Januar 2027"_s);

    // What the history file keeps is the same in every language.
    EXPECT_EQ(ByteCountText::stored(1'500'000), u"1.5 MB"_s);
    EXPECT_EQ(ByteCountText::stored(1), u"1 byte"_s);
    // The stored form also has no thousands separator: 1234, where German shows 1.234.
    EXPECT_EQ(DurationText::stored(86400 * 1234 + 1), u"1234 days, 1 second"_s);

    UiLanguage::install({});
    EXPECT_EQ(ByteCountText::format(1'500'000), u"1.5 MB"_s);
    EXPECT_EQ(DurationText::format(3725), u"1 hour, 2 minutes, 5 seconds"_s);
}
