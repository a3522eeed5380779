#pragma once

#include "app/dropzone/DragWatch.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

// Drags on an X11 display, seen through events only. A drag source takes ownership of the
// XdndSelection as the drag begins; XFixes tells this client at once, with the time of the new
// ownership, which names the drag. The selection is then asked for "text/uri-list", the list
// of dragged URLs. A release of the left button anywhere arrives as an XInput2 raw event on
// the root window, selected only while asked for. Nothing polls and the pointer is never
// grabbed. The watcher has its own connection to the display, read on the main thread.
class XDragWatch : public DragWatch {
    Q_OBJECT
public:
    // `display` as in DISPLAY; empty means the environment's.
    explicit XDragWatch(const QByteArray& display = {}, QObject* parent = nullptr);
    ~XDragWatch() override;

    // Whether the display offers what is needed (XFixes and XInput 2.2).
    bool isUsable() const { return m_usable; }

    bool start() override;
    void stop() override;
    void watchRelease(bool on) override;

    // Whether a display (the environment's when empty) can be watched.
    static bool probe(const QByteArray& display = {});

private:
    void readEvents();
    void handle(const void* event); // an xcb_generic_event_t
    void readOfferedURLs();
    uint32_t atom(const char* name) const;

    xcb_connection_t* m_connection = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_usable = false;
    bool m_started = false;
    uint32_t m_root = 0;
    uint32_t m_window = 0; // receives the converted selection
    uint32_t m_xdndSelection = 0;
    uint32_t m_uriList = 0;
    uint32_t m_property = 0;
    uint8_t m_xfixesFirstEvent = 0;
    uint8_t m_inputOpcode = 0;
    quint64 m_serial = 0;
    bool m_converting = false;
};
