#pragma once

#include <QList>
#include <QString>

// The parts of a `--help` text as the programs print it: the usage line, headings ("Options:"),
// paragraphs of prose, entries (a term such as "-q, --quality Q" or "status" with its
// description, continued on lines indented to the description's column) and literal lines
// (indented examples). The manual pages are made from these, so they say what `--help` says.
namespace HelpText {

struct Block {
    enum class Kind { usage, heading, paragraph, entry, literal };
    Kind kind = Kind::paragraph;
    QString term; // entries only
    QString text; // the text's lines, joined with '\n' and trimmed; usage without "Usage: "
};

QList<Block> parse(const QString& help);

// The paragraph that states a command's exit statuses starts with this.
inline constexpr char16_t exitStatusLabel[] = u"Exit status: ";

} // namespace HelpText
