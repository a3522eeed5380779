/*
 * Finds control characters by Unicode category and replaces each with a visible backslash escape,
 * leaving other characters as they are.
 */
#include "model/ControlCharacters.h"

#include <algorithm>

namespace ControlCharacters {

namespace {

bool isControl(QChar c) {
    return c.category() == QChar::Other_Control;
}

QString escapeOf(QChar c) {
    switch (c.unicode()) {
    case u'\a':
        return QStringLiteral("\\a");
    case u'\b':
        return QStringLiteral("\\b");
    case u'\t':
        return QStringLiteral("\\t");
    case u'\n':
        return QStringLiteral("\\n");
    case u'\v':
        return QStringLiteral("\\v");
    case u'\f':
        return QStringLiteral("\\f");
    case u'\r':
        return QStringLiteral("\\r");
    default:
        break;
    }
    QString escape;
    // Going through uchar keeps bytes above 127 from turning negative and widening into huge
    // numbers. Three zero-padded octal digits per byte: U+0085 is C2 85 in UTF-8 and becomes
    // \302\205.
    for (const char byte : QString(c).toUtf8())
        escape += QStringLiteral("\\%1").arg(uint(uchar(byte)), 3, 8, QChar(u'0'));
    return escape;
}

} // namespace

bool contains(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), isControl);
}

QString escaped(const QString& text) {
    if (!contains(text))
        return text;
    QString result;
    result.reserve(text.size() + 8);
    for (const QChar c : text) {
        // Surrogate halves have a category of their own, so characters outside the BMP pass
        // through whole.
        if (isControl(c))
            result += escapeOf(c);
        else
            result += c;
    }
    return result;
}

} // namespace ControlCharacters
