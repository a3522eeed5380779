/*
 * Follows the top-level windows of one X display over its own connection. The constructor
 * subscribes to the root window's events, update() turns queued events into the set of mapped
 * windows and the map counts, and the queries call update() first, so nothing advances between
 * calls. Names, sizes and pixels are asked of the server when needed, and a failed request yields
 * an empty or zero value.
 */
#include "support/WindowWatch.h"

#include <QByteArray>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

WindowWatch::WindowWatch(const QString& display) {
    m_connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &mask);
    // Requests sit in a local buffer until flushed; without this, windows mapped before the next
    // round trip would go unreported.
    xcb_flush(m_connection);
}

WindowWatch::~WindowWatch() {
    xcb_disconnect(m_connection);
}

void WindowWatch::update(int waitMs) {
    if (xcb_connection_has_error(m_connection))
        return;
    if (waitMs > 0) {
        pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        poll(&descriptor, 1, waitMs);
    }
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY) {
            const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            const QString name = nameOf(window);
            m_mapped.insert(window, name);
            // Counted under the name held at this moment; a later rename changes m_mapped but not
            // this count.
            ++m_maps[name];
        } else if (type == XCB_UNMAP_NOTIFY) {
            m_mapped.remove(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
        } else if (type == XCB_DESTROY_NOTIFY) {
            m_mapped.remove(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
        }
        free(event);
    }
}

int WindowWatch::maps(const QString& name) {
    update();
    return m_maps.value(name);
}

bool WindowWatch::isMapped(const QString& name) {
    update();
    // A name set after mapping is read again.
    for (auto it = m_mapped.begin(); it != m_mapped.end(); ++it)
        it.value() = nameOf(it.key());
    return std::find(m_mapped.cbegin(), m_mapped.cend(), name) != m_mapped.cend();
}

std::optional<qint64> WindowWatch::waitForFirstFrame(const QElapsedTimer& clock,
                                                     const QString& name, int timeoutMs) {
    // The limit runs from the clock's start, not from this call: a clock already at 5000 with a
    // timeout of 30000 leaves 25 seconds.
    while (clock.elapsed() < timeoutMs) {
        // Drawing sends no event; between maps the window is looked at every millisecond.
        update(1);
        if (xcb_connection_has_error(m_connection))
            return std::nullopt;
        for (auto it = m_mapped.begin(); it != m_mapped.end(); ++it) {
            if (it.value() != name)
                it.value() = nameOf(it.key());
            // The mask drops the byte above the colour, so 0xff000000 still counts as black. A
            // window 150 wide passes the width test, but (200, 200) lies outside it, so pixelAt
            // gives 0 and the wait goes on.
            if (it.value() == name && widthOf(it.key()) > 100 &&
                (pixelAt(it.key(), 200, 200) & 0xffffff) != 0)
                return clock.elapsed();
        }
    }
    return std::nullopt;
}

QString WindowWatch::nameOf(xcb_window_t window) {
    // Waits for the server's answer. The window may be gone by then, which leaves no reply and an
    // empty name. The length 256 counts 4-byte units, so at most 1024 bytes are read.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(m_connection,
                               xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                               nullptr);
    QString name;
    if (reply) {
        name = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
        free(reply);
    }
    return name;
}

int WindowWatch::widthOf(xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
    const int width = geometry ? geometry->width : 0;
    free(geometry);
    return width;
}

uint32_t WindowWatch::pixelAt(xcb_window_t window, int x, int y) {
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(m_connection,
                            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                          int16_t(x), int16_t(y), 1, 1, ~0u),
                            nullptr);
    uint32_t pixel = 0;
    if (image) {
        // Fewer than four bytes would make the copy read past the data, so such a reply stays 0,
        // like a failed one.
        if (xcb_get_image_data_length(image) >= 4)
            std::memcpy(&pixel, xcb_get_image_data(image), 4);
        free(image);
    }
    return pixel;
}
