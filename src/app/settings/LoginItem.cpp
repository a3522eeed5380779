/*
 * Switches launch at login by writing or deleting one .desktop file, which is the whole state:
 * nothing is cached, so isEnabled() reads the disk on each call. setEnabled() fills the file from
 * entryText(), which passes the program path through quotedExecArgument(). A failure comes back as
 * translated text for the user, and an empty optional means success.
 */
#include "app/settings/LoginItem.h"

#include "platform/ApplicationId.h"
#include "storage/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace LoginItem {

QString entryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/autostart/"_s + applicationId() + u".desktop"_s;
}

bool isEnabled() {
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // mid(7) skips the seven characters of "Hidden=". A value other than lowercase true leaves
        // the entry enabled.
        if (line.startsWith("Hidden=") && line.mid(7).trimmed() == "true")
            return false;
    }
    return true;
}

std::optional<QString> setEnabled(bool on) {
    const QString path = entryPath();
    if (!on) {
        // An entry that is already absent counts as switched off, so turning it off twice
        // succeeds.
        if (!QFileInfo::exists(path) || QFile::remove(path))
            return std::nullopt;
        return QCoreApplication::translate("LoginItem", "Could not remove %1: %2")
            .arg(path, SafeFile::lastErrorText());
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QCoreApplication::translate("LoginItem", "Could not create the folder %1")
            .arg(QFileInfo(path).absolutePath());
    // The file is replaced as a whole, so a Hidden=true line in the old one goes and isEnabled()
    // answers true again.
    if (auto problem = SafeFile::replace(path, entryText(QCoreApplication::applicationFilePath())))
        return QCoreApplication::translate("LoginItem", "Could not write %1: %2")
            .arg(path, *problem);
    return std::nullopt;
}

// Escapes in two layers. For example, /opt/a b$c first becomes "/opt/a b\$c", quotes included, and
// the last step doubles the backslash, so the file holds "/opt/a b\\$c".
QString quotedExecArgument(const QString& argument) {
    static const QString reserved = u" \t\n\"'\\><~|&;$*?#()`"_s;
    // An empty argument needs quotes too, or it would vanish from the command line.
    const bool needsQuotes =
        argument.isEmpty() ||
        std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
    QString text = argument;
    text.replace(u'%', u"%%"_s); // field codes
    if (needsQuotes) {
        QString quoted;
        for (QChar c : std::as_const(text)) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        text = u'"' + quoted + u'"';
    }
    // Exec is a string value, whose own escapes apply before the quoting rule is read.
    text.replace(u'\\', u"\\\\"_s);
    return text;
}

QByteArray entryText(const QString& program) {
    return (u"[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Ovalith\n"
            "Comment=Compress videos, images and GIFs\n"
            "Exec="_s +
            quotedExecArgument(program) + u"\nIcon="_s + applicationId() +
            u"\nTerminal=false\nX-GNOME-Autostart-enabled=true\n"_s)
        .toUtf8();
}

} // namespace LoginItem
