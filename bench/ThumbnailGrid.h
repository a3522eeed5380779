#pragma once

// Shared by the thumbnail benchmarks: 12-megapixel JPEGs made with ffmpeg, a grid of Images
// asking the thumbnail provider for them, and the process's memory figures.

#include "app/thumbnails/ThumbnailProvider.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace ThumbnailGrid {

// Makes `count` distinct 4000x3000 JPEGs (camera-like quality) in `folder`; false on failure.
inline bool makePhotos(const QString& folder, int count) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                  QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                  QStringLiteral("-i"), QStringLiteral("testsrc2=size=4000x3000:rate=25"),
                  QStringLiteral("-frames:v"), QString::number(count), QStringLiteral("-q:v"),
                  QStringLiteral("3"), QDir(folder).filePath(QStringLiteral("photo_%04d.jpg"))});
    return ffmpeg.waitForFinished(-1) && ffmpeg.exitCode() == 0;
}

// Kilobytes from /proc/self/status: "VmRSS" now, "VmHWM" the peak so far.
inline qint64 statusKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The grid: cells in columns with 8 points between them, each an Image asking for a
// thumbnail of the cell's size; only cells on screen (and the view's small cache
// margin) exist, as in the compress view.
inline constexpr char gridQml[] = R"(
import QtQuick
Window {
    id: window
    property var paths: []
    property int columns: 4
    property alias view: grid
    color: "white"
    function readyCount() {
        let ready = 0
        for (let i = 0; i < grid.contentItem.children.length; ++i) {
            const cell = grid.contentItem.children[i]
            if (cell.image !== undefined && cell.image.status === Image.Ready)
                ++ready
        }
        return ready
    }
    function statusCounts() {
        let counts = [0, 0, 0, 0, 0]
        for (let i = 0; i < grid.contentItem.children.length; ++i) {
            const cell = grid.contentItem.children[i]
            if (cell.image !== undefined)
                ++counts[cell.image.status]
        }
        return counts
    }
    GridView {
        id: grid
        anchors.fill: parent
        model: window.paths
        cellWidth: Math.floor(width / window.columns)
        cellHeight: Math.round(cellWidth * 0.75)
        cacheBuffer: 0
        delegate: Item {
            required property string modelData
            property alias image: picture
            width: grid.cellWidth
            height: grid.cellHeight
            Image {
                id: picture
                anchors.fill: parent
                anchors.margins: 4
                asynchronous: true
                fillMode: Image.PreserveAspectFit
                sourceSize: Qt.size(width, height)
                source: "image://thumbnail/" + encodeURIComponent(modelData)
            }
        }
    }
}
)";

// An application drawing as the desktop application does, off screen unless told otherwise.
inline void prepare() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace ThumbnailGrid
