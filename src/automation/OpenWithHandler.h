#pragma once

#include <QList>
#include <QUrl>

#include <functional>

// Where files for the main window's input list meet the main window: the compress view
// registers a paste handler each time it is shown, and the paste routes and the "import" URL
// command hand their file URLs to whichever handler is registered. Main thread only.
class OpenWithHandler {
public:
    using PasteHandler = std::function<void(const QList<QUrl>& fileURLs)>;

    static OpenWithHandler& shared();

    // Replaces any earlier registration.
    void setPasteHandler(PasteHandler handler) { m_pasteHandler = std::move(handler); }
    bool hasPasteHandler() const { return bool(m_pasteHandler); }
    // Calls the handler, synchronously, also with an empty list; without one the list is
    // dropped. True when a handler took it.
    bool handOver(const QList<QUrl>& fileURLs) const;

private:
    PasteHandler m_pasteHandler;
};
