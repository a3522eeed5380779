/*
 * Turns stored key combinations into X11 key grabs, or hands them to the portal object when there
 * is no X connection. start() picks one of the two paths once, during construction, and
 * m_connection records the choice: set means X11, null means m_portal exists. reload() then drops
 * the old grabs and takes new ones from the preferences, so the connection and root window must be
 * known before it first runs. nativeEventFilter() compares incoming key presses with the held
 * grabs and calls the matching trigger.
 */
#include "app/shell/GlobalShortcuts.h"

#include "app/shell/PortalGlobalShortcuts.h"
#include "app/shell/ShortcutTriggers.h"
#include "settings/PreferenceStore.h"

#include <QGuiApplication>

#ifdef OVALITH_HAVE_XCB
#include <xcb/xcb.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

#ifdef OVALITH_HAVE_XCB
// The X keysym of a Qt key, for the keys a shortcut is usually made of.
std::optional<quint32> keysymOf(Qt::Key key) {
    // The lower-case keysym is the one wanted here, although Qt numbers letter keys by their
    // capitals: Key_C gives 'a' + 2, which is 'c'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint32('a' + (key - Qt::Key_A));
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
        return quint32(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return quint32(0xffbe + (key - Qt::Key_F1));
    // Printable ASCII has the same code as a Qt key and as a keysym. Letters and digits have
    // returned above, so punctuation is what remains.
    if (key >= Qt::Key_Exclam && key <= Qt::Key_AsciiTilde)
        return quint32(key);
    return std::nullopt;
}

// Lock keys must not stop a shortcut: each grab is repeated with Caps Lock and Num Lock.
const quint16 lockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
#endif

} // namespace

GlobalShortcuts::GlobalShortcuts(ShortcutTriggers& triggers, QObject* parent)
    : QObject(parent), m_triggers(triggers) {
    start(nullptr);
}

GlobalShortcuts::GlobalShortcuts(ShortcutTriggers& triggers, const QDBusConnection& portalBus,
                                 QObject* parent)
    : QObject(parent), m_triggers(triggers) {
    start(&portalBus);
}

void GlobalShortcuts::start(const QDBusConnection* portalBus) {
#ifdef OVALITH_HAVE_XCB
    // Only the xcb platform has a live X connection (others may offer the interface without).
    auto* x11 = qGuiApp && QGuiApplication::platformName() == u"xcb"
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    if (x11 && x11->connection()) {
        m_connection = x11->connection();
        auto* connection = static_cast<xcb_connection_t*>(m_connection);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        qGuiApp->installNativeEventFilter(this);
    }
#endif
    // Also taken in builds without xcb, where m_connection stays null.
    if (!m_connection) {
        // The session bus is only reached for when X11 cannot do it.
        m_portal = std::make_unique<PortalGlobalShortcuts>(
            m_triggers, portalBus ? *portalBus : QDBusConnection::sessionBus());
        // The portal answers later, so its change of availability is passed on as this object's
        // own signal.
        connect(m_portal.get(), &PortalGlobalShortcuts::isAvailableChanged, this,
                &GlobalShortcuts::isAvailableChanged);
    }
    reload();
}

bool GlobalShortcuts::isAvailable() const {
    // On X11 this is true from construction on and says nothing about whether a particular grab
    // succeeded.
    return m_connection != nullptr || (m_portal && m_portal->isAvailable());
}

GlobalShortcuts::~GlobalShortcuts() {
    release(m_showMainWindow);
    release(m_togglePin);
    if (m_connection && qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

std::optional<QKeyCombination> GlobalShortcuts::storedCombination(const char* key) {
    const std::optional<QVariant> stored = PreferenceStore::value(QString::fromLatin1(key));
    if (!stored)
        return std::nullopt;
    const QKeySequence sequence =
        QKeySequence::fromString(stored->toString(), QKeySequence::PortableText);
    // A sequence can hold several chords, such as "Ctrl+K, Ctrl+C", but a grab covers one, so a
    // count other than 1 is refused. Empty text gives a count of 0 and ends here too.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return std::nullopt;
    return sequence[0];
}

// Both old grabs go before either new one is taken. If the user swaps the two combinations,
// releasing the second one later would drop the key just grabbed for the first.
void GlobalShortcuts::reload() {
    release(m_showMainWindow);
    release(m_togglePin);
    m_showMainWindow = grab(storedCombination(showMainWindowKey));
    m_togglePin = grab(storedCombination(togglePinKey));
    // On this path both grab() calls above returned empty results, because m_connection is null.
    if (m_portal)
        m_portal->setCombinations(storedCombination(showMainWindowKey),
                                  storedCombination(togglePinKey));
}

// Returns an active Grab only if every lock variant was obtained. Otherwise the result is empty,
// with keycode 0 standing for "nothing held"; real X keycodes start at 8.
GlobalShortcuts::Grab GlobalShortcuts::grab(std::optional<QKeyCombination> combination) {
    Grab result;
#ifdef OVALITH_HAVE_XCB
    if (!m_connection || !combination)
        return result;
    const std::optional<quint32> keysym = keysymOf(combination->key());
    if (!keysym)
        return result;
    auto* connection = static_cast<xcb_connection_t*>(m_connection);
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Both ends count: keycodes 8 to 255 make 248, which still fits the quint8 passed below.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, quint8(count)),
        nullptr);
    if (!mapping)
        return result;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perKeycode = mapping->keysyms_per_keycode;
    // The reply is one flat table with perKeycode entries for each keycode. With 7 entries per
    // keycode and a minimum of 8, i = 30 starts at entry 210 and means keycode 38. The break
    // leaves only the inner loop, so the outer condition has to stop the search as well.
    for (int i = 0; i < count && result.keycode == 0; ++i)
        for (int j = 0; j < perKeycode; ++j)
            if (keysyms[i * perKeycode + j] == *keysym) {
                result.keycode = quint8(setup->min_keycode + i);
                break;
            }
    // The caller owns the reply, and keysyms points into it, so it is freed only after the search.
    free(mapping);
    if (result.keycode == 0)
        return result;
    const Qt::KeyboardModifiers modifiers = combination->keyboardModifiers();
    if (modifiers & Qt::ShiftModifier)
        result.modifiers |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        result.modifiers |= XCB_MOD_MASK_CONTROL;
    // Alt and Meta are taken to be Mod1 and Mod4, their usual places on X.
    if (modifiers & Qt::AltModifier)
        result.modifiers |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        result.modifiers |= XCB_MOD_MASK_4;
    bool grabbed = true;
    for (quint16 lock : lockVariants) {
        // Waiting for the check brings a refused grab back here as an error, instead of into the
        // event queue.
        xcb_generic_error_t* error = xcb_request_check(
            connection,
            xcb_grab_key_checked(connection, 1, m_root, result.modifiers | lock, result.keycode,
                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (error) { // another program holds the combination
            grabbed = false;
            free(error);
        }
    }
    result.active = grabbed;
    // A partial grab would make the shortcut depend on the lock keys, so the variants that did
    // succeed are given back and the result is cleared.
    if (!grabbed)
        release(result);
#else
    Q_UNUSED(combination);
#endif
    return result;
}

void GlobalShortcuts::release(Grab& grab) {
#ifdef OVALITH_HAVE_XCB
    if (m_connection && grab.keycode != 0) {
        auto* connection = static_cast<xcb_connection_t*>(m_connection);
        for (quint16 lock : lockVariants)
            xcb_ungrab_key(connection, grab.keycode, m_root, grab.modifiers | lock);
        // The ungrab requests are only queued until the flush sends them.
        xcb_flush(connection);
    }
#endif
    // Clearing makes a second release harmless and keeps the event filter from matching an old
    // keycode.
    grab = {};
}

bool GlobalShortcuts::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef OVALITH_HAVE_XCB
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before the type is
    // compared.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
    // Lock bits are dropped to match what the Grab stores: Ctrl+A with Num Lock on arrives as
    // CONTROL | MOD_2 and compares as CONTROL.
    const quint16 modifiers = press->state & ~(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);
    const auto matches = [&](const Grab& grab) {
        return grab.active && grab.keycode == press->detail && grab.modifiers == modifiers;
    };
    // Returning true keeps Qt from handling the press further. If both shortcuts hold the same
    // combination, this one wins.
    if (matches(m_showMainWindow)) {
        m_triggers.pressShowMainWindow();
        return true;
    }
    if (matches(m_togglePin)) {
        m_triggers.pressTogglePinMainWindowOnTop();
        return true;
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}
