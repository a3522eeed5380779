#pragma once

#include "manpage/HelpText.h"

#include <QList>
#include <QString>

// One manual page in man(7) source, written section by section. Text given to it is plain and
// escaped here.
class ManPage {
public:
    // `name` as in "ovalith-gifski"; `source` is the footer's "Ovalith 0.1.0".
    ManPage(const QString& name, int section, const QString& source);

    void section(const QString& title);    // "NAME", "OPTIONS", ...
    void subsection(const QString& title); // "compress"
    void paragraph(const QString& text);
    void boldParagraph(const QString& text);
    // A term ("-q, --quality Q") with its description below it, indented.
    void entry(const QString& term, const QString& description);
    // Lines shown as they are, indented: commands to type, URLs.
    void example(const QString& lines);
    // Lines such as "ovalith compress [options] PATH...", one below the other.
    void synopsis(const QStringList& lines);
    // A reference list: "ovalith(1), ffmpeg(1)".
    void seeAlso(const QStringList& pages);

    // What a --help text says, block by block; usage and exit status are left to the caller.
    void help(const QList<HelpText::Block>& blocks);

    const QString& source() const { return m_text; }

private:
    void request(const QString& line);
    QString m_text;
};
