#pragma once

#include <QList>
#include <QUrl>

#include <functional>

class QMimeData;

// The two ways pasted content becomes input files. Both hand a list of file URLs to the
// open-with handler: file URLs on the clipboard as they are, images written as PNG files named
// "clipboard_" + Unix seconds + ".png" in the temporary folder.
class PasteRoute {
public:
    using Clock = std::function<qint64()>; // Unix seconds
    using HandOver = std::function<void(const QList<QUrl>& fileURLs)>;

    // The system clock and the shared open-with handler unless a test says otherwise.
    explicit PasteRoute(Clock clock = {}, HandOver handOver = {});

    // Ctrl+V in the compress view: Ctrl the only modifier, key repeats count too. False when
    // the key is not ours and should be passed on.
    static bool isPasteKey(int key, Qt::KeyboardModifiers modifiers);

    // The clipboard as the compress view's key reads it: file URLs, else PNG data.
    QList<QUrl> filesFromKeyPaste(const QMimeData& data) const;
    // The clipboard as the Paste menu item reads it: file URLs, else any image, written as PNG.
    QList<QUrl> filesFromMenuPaste(const QMimeData& data) const;

    // Reads the system clipboard the way each route does and hands the files over on the main
    // thread's next turn. True when something was handed over.
    bool pasteKey();
    bool pasteMenu();

private:
    QString writeClipboardImage(const QByteArray& png) const;
    bool deliver(const QList<QUrl>& files);

    Clock m_clock;
    HandOver m_handOver;
};
