/*
 * Builds a manual page as roff source in one growing string. The constructor writes the page
 * header, and each later call appends its requests, so the order of calls is the order on the
 * page. Texts pass through the Roff helpers before they are placed among the requests, and help()
 * maps parsed help blocks onto the other methods.
 */
#include "manpage/ManPage.h"

#include "manpage/Roff.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// A macro argument in double quotes; a quote inside is written twice, as groff reads it.
QString quoted(const QString& text) {
    // Escaping comes first, so the quotes added below do not go through it.
    QString inner = Roff::escaped(text);
    inner.replace(u'"', u"\"\""_s);
    return u'"' + inner + u'"';
}

} // namespace

ManPage::ManPage(const QString& name, int section, const QString& source) {
    m_text =
        u".\\\" Made by ovalith-manpage from the programs' --help texts; edit those instead.\n"_s;
    // The empty "" holds the place of the date; without it roff would read the source as the date.
    request(u".TH "_s + quoted(name.toUpper()) + u' ' + QString::number(section) + u" \"\" "_s +
            quoted(source) + u" \"User Commands\""_s);
    // Option names must stay whole to be typed again, so words are never split at line ends.
    request(u".nh"_s);
}

// Ends every piece with a newline, because roff recognises a request only at the start of a line.
void ManPage::request(const QString& line) {
    m_text += line + u'\n';
}

void ManPage::section(const QString& title) {
    request(u".SH "_s + quoted(title));
}

void ManPage::subsection(const QString& title) {
    request(u".SS "_s + quoted(title));
}

void ManPage::paragraph(const QString& text) {
    request(u".PP"_s);
    request(Roff::text(text));
}

void ManPage::boldParagraph(const QString& text) {
    request(u".PP"_s);
    // The font changes are added after escaping; escaped along with the text, they would be
    // printed.
    request(u"\\fB"_s + Roff::escaped(text.trimmed()) + u"\\fR"_s);
}

void ManPage::entry(const QString& term, const QString& description) {
    // .TP takes the next line as the term and sets what follows as its indented description.
    request(u".TP"_s);
    request(Roff::term(term));
    if (!description.trimmed().isEmpty())
        request(Roff::text(description));
}

void ManPage::example(const QString& lines) {
    request(u".PP"_s);
    request(u".RS 2"_s);
    // .nf keeps the line breaks as written; .fi and .RE then restore filling and the old indent
    // for whatever comes next.
    request(u".nf"_s);
    request(Roff::text(lines));
    request(u".fi"_s);
    request(u".RE"_s);
}

void ManPage::synopsis(const QStringList& lines) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Without .br, roff would run the synopsis lines together into one paragraph.
        request(i == 0 ? u".PP"_s : u".br"_s);
        request(Roff::term(lines.at(i)));
    }
}

void ManPage::seeAlso(const QStringList& pages) {
    QStringList references;
    for (const QString& page : pages) {
        // "ovalith(1)" is split at the bracket into a bold "ovalith" and a plain "(1)".
        const qsizetype open = page.indexOf(u'(');
        references.append(u"\\fB"_s + Roff::escaped(page.left(open)) + u"\\fR"_s +
                          Roff::escaped(page.mid(open)));
    }
    request(u".PP"_s);
    request(references.join(u",\n"_s));
}

void ManPage::help(const QList<HelpText::Block>& blocks) {
    using Kind = HelpText::Block::Kind;
    for (const HelpText::Block& block : blocks) {
        switch (block.kind) {
        // Usage lines add nothing here, nor does the paragraph that starts with the exit status
        // label.
        case Kind::usage:
            break;
        case Kind::heading:
            boldParagraph(block.text);
            break;
        case Kind::paragraph:
            if (!block.text.startsWith(QStringView(HelpText::exitStatusLabel)))
                paragraph(block.text);
            break;
        case Kind::entry:
            entry(block.term, block.text);
            break;
        case Kind::literal:
            example(block.text);
            break;
        }
    }
}
