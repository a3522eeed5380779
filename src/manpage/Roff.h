#pragma once

#include <QString>

// Writing man(7) source. Text is escaped so that it renders as typed: ASCII hyphens, quotes and
// tildes (groff would otherwise print typographic ones, which a reader cannot copy into a shell)
// and no line taken for a request.
namespace Roff {

// Running text: each line escaped, lines kept (groff fills them into paragraphs).
QString text(const QString& lines);

// One line with option names ("-q", "--quality") in bold and placeholders ("Q", "KEY=VALUE",
// "PATH...") in italics; the leading command words ("ovalith compress", "status") are bold too.
QString term(const QString& line);

// The characters of `text` escaped, for inside a line.
QString escaped(const QString& text);

} // namespace Roff
