// From the start of a drag in another program to the drop zone on screen: the moment the drag
// source takes the XdndSelection (seen through XFixes, as the application sees it) to the drop
// zone's window being mapped, under Xvfb, median of 20 drags. Goal: at most 100 ms.
#include "AppUnderX.h"

#include "support/DragSource.h"

#include <QTemporaryDir>

#include <poll.h>

#include <xcb/xfixes.h>

namespace {

// An X connection of its own that listens on the root window from construction on. Events queue up
// there until next() reads them, so what happens between two calls is kept.
struct DragSeen {
    xcb_connection_t* connection;
    xcb_window_t root;
    // The server assigns extension event numbers at run time, so the base is asked for and not
    // fixed here.
    uint8_t xfixesEvent = 0;
    xcb_atom_t xdndSelection = 0;

    explicit DragSeen(const QString& name) {
        connection = xcb_connect(name.toLocal8Bit().constData(), nullptr);
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xfixesEvent = xcb_get_extension_data(connection, &xcb_xfixes_id)->first_event;
        // XFixes expects a client to announce its version before its other requests. The reply is
        // waited for and freed without being read.
        free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 5, 0),
                                            nullptr));
        // 13 is the length of the name. The 0 before it has the server create the atom if no
        // program has used it yet.
        auto* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, 13, "XdndSelection"), nullptr);
        xdndSelection = atom->atom;
        free(atom);
        // On the root window this mask reports the mapping and unmapping of its direct children.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_xfixes_select_selection_input(connection, root, xdndSelection,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
        // XCB buffers requests, and next() sends none of its own before it polls. Without the
        // flush the server might not learn of the two selections above.
        xcb_flush(connection);
    }
    ~DragSeen() { xcb_disconnect(connection); }

    // Asks the server for the name on each call. The 64 counts 32-bit units, so up to 256 bytes
    // are read, and the match is exact. A window that has already gone yields no reply and counts
    // as not the drop zone.
    bool isDropZone(xcb_window_t window) {
        auto* reply =
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                                   nullptr);
        bool found = false;
        if (reply) {
            found = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply)) == "Drop zone";
            free(reply);
        }
        return found;
    }

    // Waits for the next drag start, then for the drop zone's map; the time between them.
    enum class Seen { nothing, dragStart, zoneMapped, zoneUnmapped };
    // Returns the first event that counts and drops the others before it. `at` is the moment of
    // reading on the caller's clock, in microseconds; on a timeout it is left as it was.
    Seen next(int timeoutMs, QElapsedTimer& clock, qint64& at) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                // The top bit only marks events sent by another client, so it is masked off before
                // comparing.
                const uint8_t type = event->response_type & 0x7f;
                Seen seen = Seen::nothing;
                if (type == xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY)
                    seen = Seen::dragStart;
                else if (type == XCB_MAP_NOTIFY &&
                         isDropZone(reinterpret_cast<xcb_map_notify_event_t*>(event)->window))
                    seen = Seen::zoneMapped;
                else if (type == XCB_UNMAP_NOTIFY &&
                         isDropZone(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window))
                    seen = Seen::zoneUnmapped;
                free(event);
                if (seen != Seen::nothing) {
                    at = clock.nsecsElapsed() / 1000;
                    return seen;
                }
            }
            // Until the next event comes, or the time is up.
            pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
            // The queue is emptied first because poll sees only the socket, not events XCB has
            // already read. The minimum of 1 matters at the deadline: 5001 ms into a 5000 ms wait
            // would give -1, which poll takes as no limit.
            poll(&descriptor, 1, int(std::max<qint64>(1, timeoutMs - waited.elapsed())));
        }
        return Seen::nothing;
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestDesktop desktop;
    if (!desktopReady(desktop))
        return 1;
    AppHome home;
    const QProcessEnvironment environment = home.environment(desktop);
    // Connected before the launch, so the application's windows are watched from the start.
    DragSeen display(desktop.display());
    WindowWatch watch(desktop.display());
    QElapsedTimer clock;
    clock.start();
    RunningProgram ovalith({}, environment);
    if (!watch.waitForFirstFrame(clock) || !home.waitForLaunch()) {
        std::fprintf(stderr, "the application did not come up\n");
        return 1;
    }

    QTemporaryDir files;
    const QString image = files.path() + QStringLiteral("/photo.png");
    // Leaves an empty file behind: the temporary QFile closes at the end of the statement.
    QFile(image).open(QIODevice::WriteOnly);
    DragSource source(environment, {QStringLiteral("file"), image});
    if (!source.waitFor("ready")) {
        std::fprintf(stderr, "the drag source did not start (build ovalith-drag-source)\n");
        return 1;
    }

    QList<double> delays;
    for (int i = 0; i < 20; ++i) {
        desktop.moveTo({150, 450});
        desktop.press();
        // Both are read from the same clock, so their difference is the delay: 52,340 microseconds
        // become 52.34 ms.
        qint64 started = 0;
        qint64 shown = 0;
        DragSeen::Seen seen = display.next(5000, clock, started);
        if (seen == DragSeen::Seen::dragStart)
            seen = display.next(5000, clock, shown);
        // Back over the source before letting go, so nothing is dropped on the zone.
        desktop.moveTo({140, 440});
        desktop.release();
        // Checked after the release, so a failed drag does not leave the button down for the next
        // one. It is left out of the figures, and the printed count shows how many remain.
        if (seen != DragSeen::Seen::zoneMapped) {
            std::fprintf(stderr, "drag %d: the drop zone did not show\n", i + 1);
            continue;
        }
        delays.append((shown - started) / 1000.0);
        qint64 gone = 0;
        // Uses up the unmap event. Left in the queue, it would be the first thing the next drag's
        // wait returns, and that drag would count as failed.
        display.next(5000, clock, gone); // its close, half a second after the release
    }
    ovalith.stop();
    if (delays.isEmpty())
        return 1;
    std::sort(delays.begin(), delays.end());
    // With 20 delays the median is index 10, the eleventh smallest, and p95 is index 19, which is
    // also the worst.
    std::printf("drag start to drop zone mapped, %lld drags: median %.1f ms, p95 %.1f ms, "
                "worst %.1f ms (goal <= 100 ms)\n",
                static_cast<long long>(delays.size()), delays.at(delays.size() / 2),
                delays.at(std::min<qsizetype>(delays.size() - 1, delays.size() * 95 / 100)),
                delays.last());
    return 0;
}
