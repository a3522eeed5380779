/*
 * Watches an X11 display for drags over its own xcb connection and reports them as Qt signals. The
 * constructor sets up extensions, atoms and a helper window, and m_usable turns true only if all
 * of that worked. After start(), the socket notifier drives readEvents(), which hands each event
 * to handle(). A new owner of the drag selection leads to a conversion request, the answer to that
 * leads to readOfferedURLs(), and dragOffered carries the result. Without OVALITH_HAVE_XDRAG the
 * methods do nothing and start() returns false.
 */
#include "app/dropzone/XDragWatch.h"

#include <QSocketNotifier>

#ifdef OVALITH_HAVE_XDRAG
#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>
#endif

#include <cstdlib>
#include <cstring>

namespace {

#ifdef OVALITH_HAVE_XDRAG
// Owns a reply that xcb allocated with malloc. Test it before using the arrow, since a failed
// request gives null. Do not copy it: both copies would free the same pointer.
template <typename Reply> struct Freed {
    Reply* reply;
    ~Freed() { std::free(reply); }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

// The file and other URLs of a text/uri-list: one per line, lines starting with "#" are
// comments.
QList<QUrl> parseURIList(const QByteArray& data) {
    QList<QUrl> urls;
    for (const QByteArray& raw : data.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(line);
        if (url.isValid())
            urls.append(url);
    }
    return urls;
}
#endif

} // namespace

XDragWatch::XDragWatch(const QByteArray& display, QObject* parent) : DragWatch(parent) {
#ifdef OVALITH_HAVE_XDRAG
    // xcb returns a connection object even when connecting fails, so the error check is what
    // detects failure. Each early return below leaves m_usable false and the connection for the
    // destructor to release.
    m_connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (!m_connection || xcb_connection_has_error(m_connection))
        return;
    const xcb_query_extension_reply_t* xfixes =
        xcb_get_extension_data(m_connection, &xcb_xfixes_id);
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(m_connection, &xcb_input_id);
    if (!xfixes || !xfixes->present || !input || !input->present)
        return;
    // Both extensions must be told which version this client speaks before use.
    Freed<xcb_xfixes_query_version_reply_t> fixesVersion{xcb_xfixes_query_version_reply(
        m_connection, xcb_xfixes_query_version(m_connection, 5, 0), nullptr)};
    // Raw events reach every client during another client's pointer grab (which a drag is)
    // only from XInput 2.1 on.
    Freed<xcb_input_xi_query_version_reply_t> inputVersion{xcb_input_xi_query_version_reply(
        m_connection, xcb_input_xi_query_version(m_connection, 2, 2), nullptr)};
    // Server versions 2.1, 2.2 and 3.0 of XInput pass this test; 2.0 does not.
    if (!fixesVersion || fixesVersion->major_version < 2 || !inputVersion ||
        inputVersion->major_version < 2 ||
        (inputVersion->major_version == 2 && inputVersion->minor_version < 1))
        return;
    // The server assigns extension event codes and opcodes at run time, so handle() needs these
    // values to recognise the events.
    m_xfixesFirstEvent = xfixes->first_event;
    m_inputOpcode = input->major_opcode;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    m_xdndSelection = atom("XdndSelection");
    m_uriList = atom("text/uri-list");
    m_property = atom("OVALITH_DRAGGED_URLS");
    m_window = xcb_generate_id(m_connection);
    // Never mapped: the window serves only as the requestor to which the converted selection is
    // delivered.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(m_connection);
    m_usable = m_xdndSelection && m_uriList && m_property;
    if (!m_usable)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection),
                                                   QSocketNotifier::Read);
    // Stays off until start(), so nothing is read from the connection through the notifier before
    // then.
    m_notifier->setEnabled(false);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &XDragWatch::readEvents);
#else
    Q_UNUSED(display);
#endif
}

XDragWatch::~XDragWatch() {
    // The notifier goes first because it watches the descriptor that xcb_disconnect() closes.
    m_notifier.reset();
#ifdef OVALITH_HAVE_XDRAG
    if (m_connection)
        xcb_disconnect(m_connection);
#endif
}

// Runs the whole constructor on a temporary watcher, whose connection is closed again before this
// returns.
bool XDragWatch::probe(const QByteArray& display) {
    return XDragWatch(display).isUsable();
}

bool XDragWatch::start() {
#ifdef OVALITH_HAVE_XDRAG
    if (!m_usable || xcb_connection_has_error(m_connection))
        return false;
    xcb_xfixes_select_selection_input(m_connection, m_window, m_xdndSelection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    xcb_flush(m_connection);
    // Must be set before readEvents(), which discards events while it is false.
    m_started = true;
    m_notifier->setEnabled(true);
    readEvents(); // anything already queued
    return true;
#else
    return false;
#endif
}

void XDragWatch::stop() {
#ifdef OVALITH_HAVE_XDRAG
    if (!m_started)
        return;
    // Cleared first, so events still queued are dropped. After a lost connection it is already
    // false and stop() returns early.
    m_started = false;
    watchRelease(false);
    xcb_xfixes_select_selection_input(m_connection, m_window, m_xdndSelection, 0);
    xcb_flush(m_connection);
    m_notifier->setEnabled(false);
#endif
}

void XDragWatch::watchRelease(bool on) {
#ifdef OVALITH_HAVE_XDRAG
    if (!m_usable)
        return;
    // The request expects the mask words directly after the header, hence one struct; the 1 is the
    // mask length in 32-bit units. A mask of 0 cancels the selection, which is also the result of
    // asking before start().
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
                on && m_started ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE) : 0u};
    xcb_input_xi_select_events(m_connection, m_root, 1, &selection.head);
    xcb_flush(m_connection);
#else
    Q_UNUSED(on);
#endif
}

void XDragWatch::readEvents() {
#ifdef OVALITH_HAVE_XDRAG
    // Drains the whole queue, because xcb may already have taken several events off the socket and
    // the notifier would not fire for those. m_started is tested for each event, as a slot run
    // from handle() can call stop().
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        if (m_started)
            handle(event);
        std::free(event);
    }
    if (xcb_connection_has_error(m_connection)) {
        // The display went away: nothing more can be seen.
        m_started = false;
        m_notifier->setEnabled(false);
    }
#endif
}

void XDragWatch::handle(const void* data) {
#ifdef OVALITH_HAVE_XDRAG
    const auto* event = static_cast<const xcb_generic_event_t*>(data);
    // The top bit marks events sent by another client. Selection answers arrive that way: 159 &
    // 0x7f gives 31, the plain SelectionNotify code.
    const uint8_t type = event->response_type & 0x7f;
    if (type == m_xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
        // An owner of none means the selection was given up, not that a drag began. The serial
        // below has the time in its high 32 bits and the owner in its low 32: time 2 and owner 5
        // give 8589934597, so a later drag from the same window gets another serial.
        if (notify->selection != m_xdndSelection || notify->owner == XCB_WINDOW_NONE)
            return;
        // The time the new owner took the selection names this drag.
        m_serial = (quint64(notify->selection_timestamp) << 32) | notify->owner;
        m_converting = true;
        // Drag sources answer only a request made at the time of their ownership.
        xcb_convert_selection(m_connection, m_window, m_xdndSelection, m_uriList, m_property,
                              notify->selection_timestamp);
        xcb_flush(m_connection);
    } else if (type == XCB_SELECTION_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        if (notify->requestor != m_window || !m_converting)
            return;
        // Each request accepts one answer; a further notification is ignored until a new owner
        // sets the flag again.
        m_converting = false;
        if (notify->property == XCB_ATOM_NONE) // the drag offers no URL list
            emit dragOffered(m_serial, {});
        else
            readOfferedURLs();
    } else if (type == XCB_GE_GENERIC) {
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        // All generic events share one type code, so both the extension and its own event type
        // have to match.
        if (generic->extension != m_inputOpcode ||
            generic->event_type != XCB_INPUT_RAW_BUTTON_RELEASE)
            return;
        const auto* release = reinterpret_cast<const xcb_input_raw_button_release_event_t*>(event);
        // The detail field is the button number; other buttons, wheel steps included, are ignored.
        if (release->detail == 1)
            emit leftButtonReleased();
    }
#else
    Q_UNUSED(data);
#endif
}

void XDragWatch::readOfferedURLs() {
#ifdef OVALITH_HAVE_XDRAG
    // Lists of up to 16 MB arrive whole; larger ones would come in increments, which a list of
    // dragged files never needs.
    Freed<xcb_get_property_reply_t> reply{
        xcb_get_property_reply(m_connection,
                               xcb_get_property(m_connection, 1, m_window, m_property,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 4 * 1024 * 1024),
                               nullptr)};
    QList<QUrl> urls;
    // The length above is in 32-bit units, so 4 * 1024 * 1024 of them make 16 MB. If the reply
    // fails or is not a list of bytes, urls stays empty and the drag is still reported, just as
    // one that offers no list.
    if (reply && reply->format == 8 && reply->type != atom("INCR"))
        urls =
            parseURIList(QByteArray(static_cast<const char*>(xcb_get_property_value(reply.reply)),
                                    xcb_get_property_value_length(reply.reply)));
    const quint64 serial = m_serial;
    emit dragOffered(serial, urls);
    // Events that arrived while the reply was awaited wait in the queue, not on the socket.
    QMetaObject::invokeMethod(this, &XDragWatch::readEvents, Qt::QueuedConnection);
#endif
}

// Blocks for a round trip to the server. The name is created if it does not exist yet, so 0 means
// the request failed.
uint32_t XDragWatch::atom(const char* name) const {
#ifdef OVALITH_HAVE_XDRAG
    Freed<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
        nullptr)};
    return reply ? reply->atom : 0;
#else
    Q_UNUSED(name);
    return 0;
#endif
}
