#pragma once

#include <QString>

// Control characters in text that reaches a terminal: file names may hold any of them (escape
// sequences that recolour or rewrite the screen, a newline that forges a line of output), so
// names are printed with them escaped, and a name format may not hold them at all.
namespace ControlCharacters {
// Whether `text` holds a control character (C0, DEL or C1).
bool contains(const QString& text);
// `text` with each control character written as `ls -b` writes it: \n, \t, \r, \a, \b, \f, \v,
// and any other as the octal escapes of its UTF-8 bytes (ESC is \033). Other text is unchanged.
QString escaped(const QString& text);
} // namespace ControlCharacters
