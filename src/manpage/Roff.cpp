/*
 * Turns plain text into man(7) source that prints as typed. Both text() and term() escape first
 * and guard a leading dot last, because escaping afterwards would turn the guard's own backslash
 * into visible text.
 */
#include "manpage/Roff.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace Roff {

QString escaped(const QString& text) {
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            result += u"\\e"_s;
            break;
        case u'-':
            result += u"\\-"_s;
            break;
        case u'\'':
            // A leading apostrophe would start a request too; this escape prevents that, so
            // guarded() checks only for a dot.
            result += u"\\(aq"_s;
            break;
        case u'`':
            result += u"\\(ga"_s;
            break;
        case u'~':
            result += u"\\(ti"_s;
            break;
        case u'^':
            result += u"\\(ha"_s;
            break;
        default:
            result += c;
        }
    }
    return result;
}

namespace {

// A line that starts with "." would be a request; "\&" makes it text.
QString guarded(const QString& line) {
    return line.startsWith(u'.') ? u"\\&"_s + line : line;
}

} // namespace

QString text(const QString& lines) {
    QStringList result;
    // Blank lines and leading spaces would break the paragraph in groff, so both are dropped.
    for (const QString& line : lines.split(u'\n'))
        if (const QString trimmed = line.trimmed(); !trimmed.isEmpty())
            result.append(guarded(escaped(trimmed)));
    return result.join(u'\n');
}

QString term(const QString& line) {
    static const QRegularExpression pieces(
        u"((?<![\\w-])--?[A-Za-z][A-Za-z0-9-]*)|\\b([A-Z][A-Z_]*)\\b|^([a-z][a-z-]*(?: [a-z]+)?)(?= |$)"_s);
    QString result;
    qsizetype done = 0;
    for (auto it = pieces.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += escaped(line.mid(done, match.capturedStart() - done));
        // "-q, --quality Q" becomes \fB\-q\fR, \fB\-\-quality\fR \fIQ\fR: only group 2, the
        // capitals, is italic.
        const bool placeholder = match.capturedLength(2) > 0;
        result += (placeholder ? u"\\fI"_s : u"\\fB"_s) + escaped(match.captured()) + u"\\fR"_s;
        done = match.capturedEnd();
    }
    // What follows the last match, or the whole line when nothing matched.
    result += escaped(line.mid(done));
    return guarded(result);
}

} // namespace Roff
