/*
 * Holds the table of `compress` options that stand for preferences, and the code that looks them
 * up, checks their values, applies them and describes them. One table feeds parsing, help and
 * error messages, so an entry added there shows up in each. The path of an option is find() for
 * its name, then apply(), which turns the value into key and value pairs, by way of match() for a
 * choice, and passes them to PreferenceOverrides. Nothing is kept here between calls except the
 * table, which is built once on first use.
 */
#include "cli/CompressOptions.h"

#include "cli/PreferenceOverrides.h"
#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace CompressOptions {

namespace {

template <typename T> QString key(const Preference<T>& preference) {
    return preference.keyString();
}

// One choice for each case of the enum, named by the raw value that is stored. Several keys get
// the same value, which is how one --gif-size sets both GIF size preferences.
template <typename E> QList<Choice> enumChoices(const QStringList& keys) {
    QList<Choice> choices;
    for (E value : allCases<E>()) {
        Choice choice{rawValue(value), englishLabel(value), {}, {}};
        for (const QString& k : keys)
            choice.assignments.append({k, rawValue(value)});
        choices.append(choice);
    }
    return choices;
}

// Video qualities have no table of raw values the store reads back for every case ("Ultra HD"
// is stored but does not parse), so each case is named by its label without spaces, in lower
// camel case: the spelling the quality parser accepts.
QString qualityName(const VideoQuality& quality) {
    // "Ultra HD" loses its blank and becomes "UltraHD", then "ultraHD". The check for an empty
    // name guards the access to the first character.
    QString name = quality.rawValue();
    name.remove(u' ');
    if (!name.isEmpty())
        name[0] = name[0].toLower();
    return name;
}

// The named video qualities (custom CRF values cannot be stored), setting `keys`; with
// `imageKey`, the image quality of the same name is set too where there is one.
QList<Choice> qualityChoices(const QStringList& keys, const QString& imageKey = {}) {
    using Kind = VideoQuality::Kind;
    QList<Choice> choices;
    // Counting through the enum needs the named qualities to have consecutive values from
    // `highest` to `fullHD`. One declared outside that range would not be offered.
    for (int k = int(Kind::highest); k <= int(Kind::fullHD); ++k) {
        const VideoQuality quality{Kind(k)};
        Choice choice{qualityName(quality), quality.rawValue(), {}, {}};
        for (const QString& videoKey : keys)
            choice.assignments.append({videoKey, choice.name});
        if (!imageKey.isEmpty()) {
            bool inImageTable = false;
            for (ImageQuality image : allCases<ImageQuality>()) {
                // The names differ in letter case between the two tables, so they are compared
                // without it, and the image table's own spelling is what gets stored.
                if (rawValue(image).compare(choice.name, Qt::CaseInsensitive) == 0) {
                    choice.assignments.append({imageKey, rawValue(image)});
                    inImageTable = true;
                }
            }
            // Such a quality leaves the image preference as it was, from the store or from an
            // option given earlier. The note tells the user so in the help and in error messages.
            if (!inImageTable)
                choice.note =
                    QCoreApplication::translate("CompressOptions", "videos and GIFs only");
        }
        choices.append(choice);
    }
    return choices;
}

// The order here is the order in the help and in shell completion. An entry of kind `choice`
// leaves `keys` empty, since its choices carry the assignments; the other kinds fill `keys` and
// have no choices. The texts are translated while the table is built, so the translator has to be
// installed before the first call of all().
QList<Option> makeOptions() {
    using K = Option::Kind;
    const QString videoQuality = key(prefs::videoQuality);
    // Videos made into GIFs and GIFs made smaller have separate preferences. The command line has
    // one option for both, so the keys are used in pairs.
    const QString gifQualities[] = {key(prefs::videoGifQuality), key(prefs::gifQuality)};
    const QStringList gifDimensions{key(prefs::videoGifDimension), key(prefs::gifDimension)};
    return {
        {u"-q"_s,
         u"--quality"_s,
         K::choice,
         u"Q"_s,
         QCoreApplication::translate("CompressOptions",
                                     "Quality of every result: videos, GIFs and images."),
         {},
         qualityChoices({videoQuality, gifQualities[0], gifQualities[1]},
                        key(prefs::imageQuality))},
        {{},
         u"--video-quality"_s,
         K::choice,
         u"Q"_s,
         QCoreApplication::translate("CompressOptions", "Quality of video results."),
         {},
         qualityChoices({videoQuality})},
        {{},
         u"--gif-quality"_s,
         K::choice,
         u"Q"_s,
         QCoreApplication::translate(
             "CompressOptions",
             "Quality of GIF results (videos made into GIFs, GIFs made smaller)."),
         {},
         qualityChoices({gifQualities[0], gifQualities[1]})},
        {{},
         u"--image-quality"_s,
         K::choice,
         u"Q"_s,
         QCoreApplication::translate("CompressOptions", "Quality of image results."),
         {},
         enumChoices<ImageQuality>({key(prefs::imageQuality)})},
        {{},
         u"--video-format"_s,
         K::choice,
         u"F"_s,
         QCoreApplication::translate(
             "CompressOptions", "Format of video results; gif makes videos into animated GIFs."),
         {},
         enumChoices<VideoFormat>({key(prefs::outputFormat)})},
        {{},
         u"--image-format"_s,
         K::choice,
         u"F"_s,
         QCoreApplication::translate("CompressOptions", "Format of image results."),
         {},
         enumChoices<ImageFormat>({key(prefs::outputImageFormat)})},
        {{},
         u"--resolution"_s,
         K::choice,
         u"R"_s,
         QCoreApplication::translate("CompressOptions",
                                     "Largest size of video results, named by the short side."),
         {},
         enumChoices<VideoDimension>({key(prefs::videoDimension)})},
        {{},
         u"--image-size"_s,
         K::choice,
         u"S"_s,
         QCoreApplication::translate("CompressOptions",
                                     "Size of image results, as a share of the input's width."),
         {},
         enumChoices<ImageDimension>({key(prefs::imageDimension)})},
        {{},
         u"--gif-size"_s,
         K::choice,
         u"S"_s,
         QCoreApplication::translate("CompressOptions",
                                     "Size of GIF results, as a share of the input's width."),
         {},
         enumChoices<GifDimension>(gifDimensions)},
        {{},
         u"--codec"_s,
         K::choice,
         u"C"_s,
         QCoreApplication::translate("CompressOptions",
                                     "Encoder of MP4 and same-format video results."),
         {},
         enumChoices<Codec>({key(prefs::encodingCodec)})},
        {{},
         u"--max-fps"_s,
         K::choice,
         u"N"_s,
         QCoreApplication::translate("CompressOptions", "Frame-rate cap of video results."),
         {},
         enumChoices<TargetVideoFPS>({key(prefs::targetVideoFPS)})},
        {{},
         u"--target-size"_s,
         K::text,
         u"SIZE"_s,
         QCoreApplication::translate(
             "CompressOptions",
             "Make every result fit in SIZE, at the best quality that fits (found with trial "
             "encodes); an input that fits already is compressed as usual. SIZE is in bytes or "
             "with "
             "a unit: B, kB, MB, GB (powers of 1000), KiB, MiB, GiB (powers of 1024), as in 10MB, "
             "\"10 MB\" or 1.5MiB; off turns it off."),
         {key(prefs::targetSize)},
         {}},
        {u"-o"_s,
         u"--output-folder"_s,
         K::folder,
         u"DIR"_s,
         QCoreApplication::translate(
             "CompressOptions",
             "Write the results into DIR (created when missing) instead of next to the inputs."),
         {key(prefs::outputFolder), key(prefs::customOutputFolder)},
         {}},
        {{},
         u"--name-format"_s,
         K::text,
         u"FORMAT"_s,
         QCoreApplication::translate(
             "CompressOptions",
             "Add FORMAT to the results' names; {date}, {time}, {datetime} and {timestamp} are "
             "replaced. Empty: results keep the input's name."),
         {key(prefs::outputFileNameFormat)},
         {}},
        {{},
         u"--remove-input"_s,
         K::flag,
         {},
         QCoreApplication::translate(
             "CompressOptions",
             "Move each input to the Trash once its result is complete and good."),
         {key(prefs::removeFileAfterCompress)},
         {}},
        {{},
         u"--keep-metadata"_s,
         K::flag,
         {},
         QCoreApplication::translate(
             "CompressOptions",
             "Carry images' metadata (EXIF, GPS, IPTC, XMP) over to their results."),
         {key(prefs::retainImageMetadata)},
         {}},
        {{},
         u"--remove-audio"_s,
         K::flag,
         {},
         QCoreApplication::translate("CompressOptions", "Leave the sound out of video results."),
         {key(prefs::removeAudio)},
         {}},
    };
}

// The texts a choice answers to: its name, its label, and the label's parts before and inside
// parentheses ("HD (720p)" also answers to "HD" and "720p").
QStringList spellings(const Choice& choice) {
    QStringList texts{choice.name, choice.label};
    // For "HD (720p)" the blank before the parenthesis is at 2: the first 2 characters give "HD",
    // and the text from 4 on, "720p)", loses its last character.
    if (const qsizetype open = choice.label.indexOf(u" ("_s); open > 0) {
        texts.append(choice.label.left(open));
        texts.append(choice.label.mid(open + 2).chopped(choice.label.endsWith(u')') ? 1 : 0));
    }
    return texts;
}

// Breaks text at blanks so that no line passes `width`, counting the `indent` columns in front of
// it. The first line gets no indent, as the caller has already filled that space, and the last
// gets no line break. A word too long for a line is not split.
QString wrapped(const QString& text, int indent, int width) {
    QString result;
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // With an indent of 27 and a width of 100, a line of 70 characters still takes a word of 2
        // (27 + 70 + 1 + 2 = 100); a word of 3 starts a new line.
        if (!line.isEmpty() && indent + line.size() + 1 + word.size() > width) {
            result += line + u'\n' + QString(indent, u' ');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : u" "_s) + word;
    }
    return result + line;
}

} // namespace

const QList<Option>& all() {
    // The list is constant and lives until the program ends, so the pointers that find() and
    // match() give out for its options and choices stay valid.
    static const QList<Option> options = makeOptions();
    return options;
}

// Option names must be written in full and in the right case; shortened spellings are accepted for
// values only. Returns null for an unknown name and then leaves `switchedOff` untouched.
const Option* find(const QString& name, bool* switchedOff) {
    for (const Option& option : all()) {
        const bool off =
            option.kind == Option::Kind::flag && name == u"--no-"_s + option.longName.mid(2);
        if (name == option.longName || (!option.shortName.isEmpty() && name == option.shortName) ||
            off) {
            // Written for a normal spelling as well, so a value left over from an earlier lookup
            // cannot turn an option off.
            if (switchedOff)
                *switchedOff = off;
            return &option;
        }
    }
    return nullptr;
}

// Gives "name (label)" or "name (label; note)" for each choice, separated by commas. The help and
// the error messages both use it, so they list the same values.
QString acceptedValues(const Option& option) {
    QStringList values;
    for (const Choice& choice : option.choices) {
        QString text = choice.name + u" ("_s + choice.label;
        if (!choice.note.isEmpty())
            text += u"; "_s + choice.note;
        values.append(text + u')');
    }
    return values.join(u", "_s);
}

// Finds the one choice a value stands for. Whole spellings are tried first and beginnings only if
// none fits, so a name that is also the beginning of a longer one can still be chosen. The result
// holds a pointer into `option`, or null with a message for the user.
Match match(const Option& option, const QString& value) {
    const QString wanted = value.trimmed();
    auto matching = [&](bool whole) {
        QList<const Choice*> found;
        for (const Choice& choice : option.choices) {
            for (const QString& text : spellings(choice)) {
                const bool hit = whole ? text.compare(wanted, Qt::CaseInsensitive) == 0
                                       : text.startsWith(wanted, Qt::CaseInsensitive);
                if (hit) {
                    found.append(&choice);
                    // A choice is listed once however many of its spellings fit. "hd" is the
                    // beginning of both "HD (720p)" and "HD", and counting it twice would make the
                    // value look ambiguous.
                    break;
                }
            }
        }
        return found;
    };
    QList<const Choice*> found;
    // An empty value is the beginning of every text and would fit all choices; skipping the search
    // has it reported as unknown instead.
    if (!wanted.isEmpty()) {
        found = matching(true);
        if (found.isEmpty())
            found = matching(false);
    }
    // Two whole matches are ambiguous too: the search for beginnings does not run then and could
    // not settle it.
    if (found.size() == 1)
        return {found.front(), {}};
    if (found.isEmpty())
        return {nullptr, QCoreApplication::translate("CompressOptions",
                                                     "Unknown value \"%1\" for %2; accepted: %3")
                             .arg(value, option.longName, acceptedValues(option))};
    QStringList names;
    for (const Choice* choice : std::as_const(found))
        names.append(choice->name);
    return {nullptr,
            QCoreApplication::translate(
                "CompressOptions", "Ambiguous value \"%1\" for %2 (it could be %3); accepted: %4")
                .arg(value, option.longName,
                     names.join(QCoreApplication::translate("CompressOptions", " or ")),
                     acceptedValues(option))};
}

// Sets the preferences behind an option for this run and returns nothing, or returns the message
// for the user and sets none. `value` is ignored for a flag, and `switchedOff` matters only for
// one.
std::optional<QString> apply(const Option& option, const QString& value, bool switchedOff) {
    QList<Assignment> assignments;
    switch (option.kind) {
    case Option::Kind::choice: {
        const Match found = match(option, value);
        if (!found.choice)
            return found.problem;
        assignments = found.choice->assignments;
        break;
    }
    case Option::Kind::flag:
        for (const QString& k : option.keys)
            assignments.append({k, switchedOff ? u"false"_s : u"true"_s});
        break;
    case Option::Kind::folder: {
        if (value.isEmpty())
            return QCoreApplication::translate("CompressOptions", "%1 needs a folder")
                .arg(option.longName);
        // A folder that does not exist yet is accepted, and nothing is created here. Only an
        // existing path that is something else is refused.
        const QFileInfo folder(value);
        if (folder.exists() && !folder.isDir())
            return QCoreApplication::translate("CompressOptions", "%1: \"%2\" is not a folder")
                .arg(option.longName, value);
        // Two settings belong together: the first key switches to a custom folder, the second
        // names it, so the order of the keys in the table matters. A relative path is resolved
        // now: "../out" given in /data/in is stored as /data/out.
        assignments = {{option.keys.at(0), rawValue(OutputFolder::custom)},
                       {option.keys.at(1), QDir::cleanPath(folder.absoluteFilePath())}};
        break;
    }
    case Option::Kind::text:
        // Passed on as typed, blanks and empty text included; whether the preference takes it is
        // decided by the check below.
        for (const QString& k : option.keys)
            assignments.append({k, value});
        break;
    }
    // All are checked before any is applied: an option sets all its keys or none.
    for (const auto& [k, v] : std::as_const(assignments))
        if (auto problem = PreferenceOverrides::problemOf(k + u'=' + v))
            return problem;
    // The results are not looked at, as the same texts have just passed the check.
    for (const auto& [k, v] : std::as_const(assignments))
        PreferenceOverrides::apply(k + u'=' + v);
    return std::nullopt;
}

QString helpText() {
    // Descriptions start after 27 columns, the same as in the parts of the help that
    // CompressCommand::help() types out by hand.
    constexpr int column = 27;
    constexpr int width = 100;
    QString text;
    for (const Option& option : all()) {
        // Four blanks stand in for a missing "-x, ", which keeps the long names in one column.
        QString names = option.shortName.isEmpty() ? u"    "_s : option.shortName + u", "_s;
        names += option.longName;
        if (!option.valueName.isEmpty())
            names += u' ' + option.valueName;
        QString line = u"  "_s + names;
        // At least two blanks must separate the names from the description. "  -o, --output-folder
        // DIR" has 25 characters and is filled up to 27; "      --name-format FORMAT" has 26, so
        // its description moves to the next line.
        line = line.size() + 1 < column ? line.leftJustified(column)
                                        : line + u'\n' + QString(column, u' ');
        QString description = option.help;
        // The accepted values are added before wrapping, so a long list is broken and indented
        // like the rest of the description.
        if (option.kind == Option::Kind::choice)
            description += u" "_s + option.valueName + u": "_s + acceptedValues(option) + u'.';
        if (option.kind == Option::Kind::flag)
            description +=
                QCoreApplication::translate("CompressOptions", " (--no-%1 turns it off.)")
                    .arg(option.longName.mid(2));
        text += line + wrapped(description, column, width) + u'\n';
    }
    return text;
}

} // namespace CompressOptions
