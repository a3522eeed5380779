#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The everyday choices of `ovalith compress` in conventional spellings (-q, --image-format,
// -o DIR, ...). Each one is a shorthand for one or more `--set KEY=VALUE` assignments and goes
// through the same check; the accepted values come from the option enumerations' own tables.
namespace CompressOptions {

using Assignment = std::pair<QString, QString>; // preference key, value as `--set` takes it

// One accepted value of a choice option.
struct Choice {
    QString name;  // the short spelling shown first and completed by the shell ("webp")
    QString label; // the label the main window shows ("WebP")
    QString note;  // what the choice leaves alone, when it does not apply to every kind of file
    QList<Assignment> assignments;
};

struct Option {
    enum class Kind { choice, flag, folder, text };
    QString shortName; // "-q", or empty
    QString longName;  // "--quality"
    Kind kind = Kind::choice;
    QString valueName; // "Q"; empty for flags
    QString help;
    QStringList keys;      // the keys a flag, folder or text option sets
    QList<Choice> choices; // for choice options
};

const QList<Option>& all();

// The option named by `name` ("-q", "--quality", or "--no-remove-audio" for a flag switched
// off); `switchedOff` tells which form of a flag it was.
const Option* find(const QString& name, bool* switchedOff = nullptr);

// Applies the option with its value (ignored for flags) for this run; on failure returns the
// message for the user and changes nothing.
std::optional<QString> apply(const Option& option, const QString& value, bool switchedOff);

// The choice a value names: its name, label or the parts of the label, any letter case, or an
// unambiguous beginning of one of them. Otherwise the message naming the accepted values.
struct Match {
    const Choice* choice = nullptr;
    QString problem;
};
Match match(const Option& option, const QString& value);

// "same (Same as input), jpg (JPG), ..."
QString acceptedValues(const Option& option);

// The options' part of `ovalith compress --help`, values and labels included.
QString helpText();

} // namespace CompressOptions
