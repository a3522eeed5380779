#include "manpage/HelpText.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace HelpText {

namespace {

qsizetype indentOf(const QString& line) {
    qsizetype indent = 0;
    while (indent < line.size() && line.at(indent) == u' ')
        ++indent;
    return indent;
}

bool isBlank(const QString& line) {
    return line.trimmed().isEmpty();
}

// An entry being read, and the column its description lines start at.
struct OpenEntry {
    qsizetype index = -1;     // in the blocks; -1 when no entry is open
    qsizetype termIndent = 0; // where the term starts
    qsizetype column = -1;    // where the description starts; -1 until a line shows it
};

} // namespace

QList<Block> parse(const QString& help) {
    const QStringList lines = help.split(u'\n');
    QList<Block> blocks;
    OpenEntry entry;
    bool inParagraph = false;   // the last block is a paragraph that the next prose line continues
    bool paragraphStart = true; // after a blank line or at the start

    // The term ends where a gap of two or more spaces begins.
    static const QRegularExpression gap(u"\\S( {2,})\\S"_s);

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (isBlank(line)) {
            entry = {};
            inParagraph = false;
            paragraphStart = true;
            continue;
        }
        const qsizetype indent = indentOf(line);
        const QString content = line.trimmed();
        const bool wasParagraphStart = paragraphStart;
        paragraphStart = false;

        if (indent == 0) {
            entry = {};
            if (content.startsWith(u"Usage: "_s, Qt::CaseInsensitive)) {
                blocks.append({Block::Kind::usage, {}, content.mid(7).trimmed()});
                inParagraph = false;
                continue;
            }
            const bool nextIndented =
                i + 1 < lines.size() && !isBlank(lines.at(i + 1)) && indentOf(lines.at(i + 1)) > 0;
            if (wasParagraphStart && content.endsWith(u':') && nextIndented) {
                blocks.append({Block::Kind::heading, {}, content});
                inParagraph = false;
                continue;
            }
            if (inParagraph) {
                blocks.last().text += u'\n' + content;
            } else {
                blocks.append({Block::Kind::paragraph, {}, content});
                inParagraph = true;
            }
            continue;
        }

        // An indented line: more of the open entry's description, or something new.
        if (entry.index >= 0 &&
            (entry.column >= 0 ? indent >= entry.column : indent > entry.termIndent)) {
            Block& open = blocks[entry.index];
            if (entry.column < 0)
                entry.column = indent;
            open.text += (open.text.isEmpty() ? u""_s : u"\n"_s) + content;
            continue;
        }
        entry = {};
        inParagraph = false;
        if (const QRegularExpressionMatch split = gap.match(content); split.hasMatch()) {
            const qsizetype descriptionStart = split.capturedEnd(1);
            blocks.append({Block::Kind::entry, content.left(split.capturedStart(1)),
                           content.mid(descriptionStart)});
            entry = {blocks.size() - 1, indent, indent + descriptionStart};
            continue;
        }
        const bool nextDeeper =
            i + 1 < lines.size() && !isBlank(lines.at(i + 1)) && indentOf(lines.at(i + 1)) > indent;
        if (content.startsWith(u'-') || nextDeeper) { // a term whose description is below it
            blocks.append({Block::Kind::entry, content, {}});
            entry = {blocks.size() - 1, indent, -1};
        } else if (content.contains(u' ')) { // indented prose
            blocks.append({Block::Kind::paragraph, {}, content});
            inParagraph = false;
        } else {
            blocks.append({Block::Kind::literal, {}, content});
        }
    }
    return blocks;
}

} // namespace HelpText
