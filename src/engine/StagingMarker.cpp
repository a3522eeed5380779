#include "engine/StagingMarker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/types.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace StagingMarker {

namespace {

// A process's start time in clock ticks since boot (field 22 of /proc/PID/stat); empty when
// there is no such process.
QByteArray startTimeOf(qint64 pid) {
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // The command name (field 2) may hold spaces and parentheses: fields count from its end.
    const qsizetype nameEnd = text.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    const QList<QByteArray> fields = text.mid(nameEnd + 2).split(' ');
    constexpr int startTimeField = 22 - 3; // fields after the name start with field 3
    return fields.size() > startTimeField ? fields.at(startTimeField) : QByteArray();
}

QByteArray markerText() {
    const qint64 pid = ::getpid();
    return QByteArray::number(pid) + ' ' + startTimeOf(pid) + '\n';
}

// Whether the process a marker names has ended. A marker that cannot be read says nothing.
bool ownerIsGone(const QString& markerPath) {
    QFile marker(markerPath);
    if (!marker.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> parts = marker.readAll().trimmed().split(' ');
    bool ok = false;
    const qint64 pid = parts.value(0).toLongLong(&ok);
    if (!ok || pid <= 0 || parts.size() < 2)
        return false;
    return startTimeOf(pid) != parts.at(1);
}

} // namespace

QString fileName() {
    return u".owner"_s;
}

bool write(const QString& folder) {
    QFile marker(folder + u'/' + fileName());
    const QByteArray text = markerText();
    return marker.open(QIODevice::NewOnly) && marker.write(text) == text.size() && marker.flush();
}

void removeAbandoned(const QString& outputFolder) {
    const QStringList staged =
        QDir(outputFolder)
            .entryList({u".ovalith-??????"_s},
                       QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& name : staged) {
        const QString folder = outputFolder + u'/' + name;
        if (ownerIsGone(folder + u'/' + fileName()))
            QDir(folder).removeRecursively();
    }
}

} // namespace StagingMarker
