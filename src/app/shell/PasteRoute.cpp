/*
 * Turns clipboard content into local files and hands them to the open-with handler. pasteKey() and
 * pasteMenu() each read the clipboard, choose files by their own rules and pass them to deliver(),
 * whose result tells the caller whether there was anything to paste.
 */
#include "app/shell/PasteRoute.h"

#include "automation/OpenWithHandler.h"

#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

QList<QUrl> localFileURLs(const QMimeData& data) {
    QList<QUrl> files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files.append(url);
    return files;
}

} // namespace

PasteRoute::PasteRoute(Clock clock, HandOver handOver)
    : m_clock(std::move(clock)), m_handOver(std::move(handOver)) {
    // Calling an empty std::function throws, so both members are filled before use.
    if (!m_clock)
        m_clock = [] {
            return QDateTime::currentSecsSinceEpoch();
        };
    if (!m_handOver)
        m_handOver = [](const QList<QUrl>& files) {
            OpenWithHandler::shared().handOver(files);
        };
}

bool PasteRoute::isPasteKey(int key, Qt::KeyboardModifiers modifiers) {
    // The keypad flag is ignored, but other extra modifiers count: Ctrl+Shift+V is refused.
    return key == Qt::Key_V && (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

QList<QUrl> PasteRoute::filesFromKeyPaste(const QMimeData& data) const {
    // URLs decide alone: a clipboard with only web links gives an empty list, even if it also
    // holds an image.
    if (data.hasUrls())
        return localFileURLs(data);
    if (data.hasFormat(u"image/png"_s)) {
        const QString path = writeClipboardImage(data.data(u"image/png"_s));
        if (!path.isEmpty())
            return {QUrl::fromLocalFile(path)};
    }
    return {};
}

QList<QUrl> PasteRoute::filesFromMenuPaste(const QMimeData& data) const {
    if (data.hasUrls())
        return localFileURLs(data);
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Unlike the key route, which writes the clipboard's PNG bytes unchanged, this one encodes
        // the decoded image itself.
        if (!image.isNull() && image.save(&buffer, "PNG")) {
            const QString path = writeClipboardImage(png);
            if (!path.isEmpty())
                return {QUrl::fromLocalFile(path)};
        }
    }
    return {};
}

bool PasteRoute::pasteKey() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && deliver(filesFromKeyPaste(*data));
}

bool PasteRoute::pasteMenu() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && deliver(filesFromMenuPaste(*data));
}

QString PasteRoute::writeClipboardImage(const QByteArray& png) const {
    if (png.isEmpty())
        return {};
    // A clock value of 1000 gives clipboard_1000.png.
    const QString path =
        QDir::temp().filePath(u"clipboard_"_s + QString::number(m_clock()) + u".png"_s);
    QFile file(path);
    // A short write counts as a failure like a failed open, and callers take the empty path to
    // mean no file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(png) != png.size())
        return {};
    return path;
}

bool PasteRoute::deliver(const QList<QUrl>& files) {
    if (files.isEmpty())
        return false;
    // The callback holds copies of the handler and the list, so it needs neither this object nor
    // the clipboard data when it runs.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [handOver = m_handOver, files] { handOver(files); });
    return true;
}
