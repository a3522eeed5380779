/*
 * Registers two global shortcuts with the desktop portal over D-Bus and turns the portal's
 * Activated signals into calls on ShortcutTriggers. The constructor probes the portal;
 * setCombinations() only records what is wanted, and sync() drives the rest: create a session,
 * then bind the shortcuts to it. Calls go out through request(), which stores a handler in
 * m_pending under the request's object path until onResponse() takes it out. m_busy allows one
 * step at a time, m_requested holds what the current session was asked to bind, and m_off stops
 * sync() for good once the portal fails, refuses a session or has the session closed.
 */
#include "app/shell/PortalGlobalShortcuts.h"

#include "app/shell/ShortcutTriggers.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString shortcutsInterface = u"org.freedesktop.portal.GlobalShortcuts"_s;
const QString requestInterface = u"org.freedesktop.portal.Request"_s;
const QString sessionInterface = u"org.freedesktop.portal.Session"_s;
// The portal's signals are told apart by their object paths (requests and sessions are named
// after this connection), as portal clients usually do; a sender filter on the portal's name
// would make QtDBus track that name's owner for every request.
const QString anySender;

// The keysym names of the printable ASCII characters that are not letters or digits, from '!'.
const char* const punctuationNames[] = {
    "exclam",    "quotedbl",   "numbersign", "dollar", "percent", "ampersand", "apostrophe",
    "parenleft", "parenright", "asterisk",   "plus",   "comma",   "minus",     "period",
    "slash",     nullptr,      nullptr,      nullptr,  nullptr,   nullptr,     nullptr,
    nullptr,     nullptr,      nullptr,      nullptr,  "colon",   "semicolon", "less",
    "equal",     "greater",    "question",   "at"};
// Indexed by distance from Qt::Key_BracketLeft. The Qt key codes here are the ASCII codes, so the
// entries must stay in ASCII order, from '[' to '`'.
const char* const bracketNames[] = {"bracketleft", "backslash",  "bracketright",
                                    "asciicircum", "underscore", "grave"};
const char* const braceNames[] = {"braceleft", "bar", "braceright", "asciitilde"};

// The xkb keysym name of a Qt key, for the keys a shortcut is usually made of.
QString keysymName(Qt::Key key) {
    // Letters give the lower-case keysym whatever the modifiers are: Key_P becomes "p", and Shift
    // is written separately by triggerText().
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(u'a' + (key - Qt::Key_A)));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar(u'0' + (key - Qt::Key_0)));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return u"F%1"_s.arg(key - Qt::Key_F1 + 1);
    // The null slots stand for the digits, which lie between '/' and ':' in ASCII, and keep the
    // index aligned. For example '+' is 0x2B, so 0x2B - 0x21 = 10 picks "plus", and ':' is 0x3A,
    // so 25 picks "colon".
    if (key >= Qt::Key_Exclam && key <= Qt::Key_At && punctuationNames[key - Qt::Key_Exclam])
        return QString::fromLatin1(punctuationNames[key - Qt::Key_Exclam]);
    if (key >= Qt::Key_BracketLeft && key <= Qt::Key_QuoteLeft)
        return QString::fromLatin1(bracketNames[key - Qt::Key_BracketLeft]);
    if (key >= Qt::Key_BraceLeft && key <= Qt::Key_AsciiTilde)
        return QString::fromLatin1(braceNames[key - Qt::Key_BraceLeft]);
    switch (key) {
    case Qt::Key_Space:
        return u"space"_s;
    case Qt::Key_Return:
        return u"Return"_s;
    // Qt::Key_Enter is the keypad's key, while Qt::Key_Return is the main one, so the two need
    // different keysyms.
    case Qt::Key_Enter:
        return u"KP_Enter"_s;
    case Qt::Key_Tab:
        return u"Tab"_s;
    case Qt::Key_Escape:
        return u"Escape"_s;
    case Qt::Key_Backspace:
        return u"BackSpace"_s;
    case Qt::Key_Insert:
        return u"Insert"_s;
    case Qt::Key_Delete:
        return u"Delete"_s;
    case Qt::Key_Home:
        return u"Home"_s;
    case Qt::Key_End:
        return u"End"_s;
    case Qt::Key_PageUp:
        return u"Page_Up"_s;
    case Qt::Key_PageDown:
        return u"Page_Down"_s;
    case Qt::Key_Left:
        return u"Left"_s;
    case Qt::Key_Right:
        return u"Right"_s;
    case Qt::Key_Up:
        return u"Up"_s;
    case Qt::Key_Down:
        return u"Down"_s;
    case Qt::Key_Print:
        return u"Print"_s;
    case Qt::Key_Pause:
        return u"Pause"_s;
    // An empty name means the key cannot be expressed as a trigger; triggerText() passes that on
    // and setCombinations() leaves the shortcut out.
    default:
        return {};
    }
}

// Any id other than showMainWindowId gets the pin text, so a third shortcut needs its own case
// here.
QString descriptionOf(const QString& id) {
    return id == QLatin1String(PortalGlobalShortcuts::showMainWindowId)
               ? QCoreApplication::translate("PortalGlobalShortcuts", "Show the main window")
               : QCoreApplication::translate("PortalGlobalShortcuts",
                                             "Pin the main window on top, or unpin it");
}

} // namespace

// Writes the D-Bus structure (sa{sv}), an id and its property map. The portal expects the fields
// in this order, and the reading operator below has to mirror it.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

PortalGlobalShortcuts::PortalGlobalShortcuts(ShortcutTriggers& triggers, const QDBusConnection& bus,
                                             QObject* parent)
    : QObject(parent), m_triggers(triggers), m_bus(bus) {
    // QtDBus can only marshal a custom type inside a QVariant once it is registered, and
    // bindShortcuts() passes its list that way.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    if (!m_bus.isConnected()) {
        m_off = true;
        return;
    }
    // The interface's version property answers whether this portal offers global shortcuts.
    QDBusMessage probe = QDBusMessage::createMethodCall(
        portalService, portalPath, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    probe << shortcutsInterface << u"version"_s;
    // The probe does not block. Combinations set before its answer arrives are kept in m_wanted,
    // since sync() returns while m_portalFound is false; the sync() at the end of this handler
    // picks them up.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(probe), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (QDBusPendingReply<QDBusVariant>(*finished).isError()) {
                    turnOff(); // no portal, or one without global shortcuts
                    return;
                }
                m_portalFound = true;
                // Shortcuts the desktop binds but whose presses never arrive would be worse
                // than none.
                if (!listen(portalPath, shortcutsInterface, u"Activated"_s,
                            SLOT(onActivated(QDBusMessage)))) {
                    turnOff();
                    return;
                }
                sync();
            });
}

PortalGlobalShortcuts::~PortalGlobalShortcuts() {
    // Releases the desktop's session along with the object; without a session this does nothing.
    closeSession();
}

void PortalGlobalShortcuts::setCombinations(std::optional<QKeyCombination> showMainWindow,
                                            std::optional<QKeyCombination> togglePin) {
    // The list is built in a fixed order, show before pin, so comparing m_wanted with m_requested
    // in sync() detects real changes only. Shortcuts with no combination or an inexpressible key
    // are left out, and the list may end up empty.
    Bindings wanted;
    const std::pair<const char*, std::optional<QKeyCombination>> shortcuts[] = {
        {showMainWindowId, showMainWindow}, {togglePinId, togglePin}};
    for (const auto& [id, combination] : shortcuts) {
        const QString trigger = combination ? triggerText(*combination) : QString();
        if (!trigger.isEmpty())
            wanted.append({QString::fromLatin1(id), trigger});
    }
    m_wanted = wanted;
    sync();
}

// Modifiers come first in a fixed order, then the key, joined by '+': Ctrl+Shift+P gives
// "CTRL+SHIFT+p", and Ctrl with the plus key gives "CTRL+plus". Naming that key keeps it distinct
// from the separator.
QString PortalGlobalShortcuts::triggerText(QKeyCombination combination) {
    const QString key = keysymName(combination.key());
    if (key.isEmpty())
        return {};
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        parts << u"CTRL"_s;
    if (modifiers & Qt::AltModifier)
        parts << u"ALT"_s;
    if (modifiers & Qt::ShiftModifier)
        parts << u"SHIFT"_s;
    if (modifiers & Qt::MetaModifier)
        parts << u"LOGO"_s;
    parts << key;
    return parts.join(u'+');
}

// One step at a time towards a session bound to the wanted shortcuts; each answer calls again.
void PortalGlobalShortcuts::sync() {
    // While a request is under way nothing is started; its handler clears m_busy and calls sync()
    // again, which then sees the latest m_wanted.
    if (!m_portalFound || m_off || m_busy)
        return;
    // A session is created even when nothing is wanted, because its success is what makes the
    // shortcuts available to the user.
    if (m_session.isEmpty()) {
        createSession();
        return;
    }
    if (m_wanted == m_requested)
        return;
    // The portal accepts one BindShortcuts call per session, so a change needs a fresh one. If the
    // wanted list went from one shortcut to none, the old session is closed, a new one is created,
    // and sync() stops there because both lists are empty.
    if (m_sessionBound) {
        closeSession();
        createSession();
        return;
    }
    bindShortcuts();
}

void PortalGlobalShortcuts::createSession() {
    // Set before request(), which can run the handler at once when it fails to subscribe; set
    // afterwards, the flag would stay true and block every later step.
    m_busy = true;
    const QString sessionToken = nextToken();
    request(u"CreateSession"_s, {}, {{u"session_handle_token"_s, sessionToken}},
            [this, sessionToken](uint code, const QVariantMap& results) {
                m_busy = false;
                if (code != 0) { // cancelled by the user, or refused
                    turnOff();
                    return;
                }
                // The handle is accepted as an object path or as a plain string. If neither yields
                // text, the path is derived from the session token sent with the call.
                const QVariant handle = results.value(u"session_handle"_s);
                m_session = handle.metaType() == QMetaType::fromType<QDBusObjectPath>()
                                ? handle.value<QDBusObjectPath>().path()
                                : handle.toString();
                if (m_session.isEmpty())
                    m_session = objectPath(u"session"_s, sessionToken);
                m_sessionBound = false;
                // A new session has nothing bound, so an empty m_requested makes sync() bind
                // whatever is wanted now.
                m_requested.clear();
                listen(m_session, sessionInterface, u"Closed"_s,
                       SLOT(onSessionClosed(QDBusMessage)));
                setAvailable(true);
                sync();
            });
}

void PortalGlobalShortcuts::bindShortcuts() {
    m_busy = true;
    m_sessionBound = true;
    // Recorded before the call so that the handler's sync() finds both lists equal and stops. If
    // the user changes a combination meanwhile, they differ, and sync() replaces the session.
    m_requested = m_wanted;
    QList<PortalShortcut> shortcuts;
    for (const auto& [id, trigger] : m_requested)
        shortcuts.append(
            {id, {{u"description"_s, descriptionOf(id)}, {u"preferred_trigger"_s, trigger}}});
    request(u"BindShortcuts"_s,
            {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts),
             QString()},
            {}, [this](uint, const QVariantMap&) {
                // Whatever the answer, these are the combinations asked for: a refusal is not
                // asked again until they change.
                m_busy = false;
                sync();
            });
}

void PortalGlobalShortcuts::closeSession() {
    if (m_session.isEmpty())
        return;
    // Unsubscribing first keeps a Closed signal for a session we end ourselves away from
    // onSessionClosed(), which would switch the shortcuts off.
    stopListening(m_session, sessionInterface, u"Closed"_s, SLOT(onSessionClosed(QDBusMessage)));
    m_bus.send(
        QDBusMessage::createMethodCall(portalService, m_session, sessionInterface, u"Close"_s));
    m_session.clear();
    m_sessionBound = false;
    m_requested.clear();
}

void PortalGlobalShortcuts::turnOff() {
    // Set before anything else, so that listeners to isAvailableChanged() who call
    // setCombinations() in return start no new session.
    m_off = true;
    closeSession();
    setAvailable(false);
}

void PortalGlobalShortcuts::setAvailable(bool available) {
    if (m_available == available)
        return;
    // Stored before the signal, so that a listener reading the property gets the new value;
    // unchanged values emit nothing.
    m_available = available;
    emit isAvailableChanged();
}

// Appends the options as the last argument and reports the outcome to the handler as a code and a
// result map. Code 0 is success, and local failures are reported as 2. The handler may run before
// this function returns.
void PortalGlobalShortcuts::request(const QString& method, QVariantList arguments,
                                    QVariantMap options, ResponseHandler handler) {
    // The portal answers on a request object whose path follows from our bus name and the
    // token; listening before calling means no answer can come too early.
    const QString token = nextToken();
    options.insert(u"handle_token"_s, token);
    const QString path = objectPath(u"request"_s, token);
    if (!listen(path, requestInterface, u"Response"_s, SLOT(onResponse(QDBusMessage)))) {
        handler(2, {}); // the answer could never be heard
        return;
    }
    // Stored before the call is sent, so that onResponse() finds the handler however soon the
    // signal comes.
    m_pending.insert(path, std::move(handler));
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, method);
    arguments.append(options);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this,
        [this, path](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *finished;
            if (!reply.isError() && reply.value().path() == path)
                return; // the answer comes as the Response signal
            stopListening(path, requestInterface, u"Response"_s, SLOT(onResponse(QDBusMessage)));
            const ResponseHandler handler = m_pending.take(path);
            if (reply.isError()) {
                // The handler is empty if a Response signal already took it, which keeps it from
                // running twice.
                if (handler)
                    handler(2, {});
                return;
            }
            // An older portal chose its own path: listen there instead.
            const QString actual = reply.value().path();
            if (!listen(actual, requestInterface, u"Response"_s, SLOT(onResponse(QDBusMessage)))) {
                if (handler)
                    handler(2, {});
                return;
            }
            m_pending.insert(actual, handler);
        });
}

void PortalGlobalShortcuts::onResponse(const QDBusMessage& message) {
    const QString path = message.path();
    stopListening(path, requestInterface, u"Response"_s, SLOT(onResponse(QDBusMessage)));
    // Taken out before it runs: the handler may start another request that changes m_pending, and
    // a repeated Response for this path then finds nothing.
    const ResponseHandler handler = m_pending.take(path);
    if (!handler)
        return;
    const QVariantList arguments = message.arguments();
    // A response without arguments counts as a failure, because the default code is 2.
    const uint code = arguments.value(0, 2u).toUInt();
    QVariantMap results;
    if (arguments.size() > 1)
        results = qdbus_cast<QVariantMap>(arguments.at(1));
    handler(code, results);
}

void PortalGlobalShortcuts::onActivated(const QDBusMessage& message) {
    // (o session_handle, s shortcut_id, t timestamp, a{sv} options)
    if (m_session.isEmpty() || !message.signature().startsWith(u"os"_s))
        return;
    // The signature check above guarantees that both arguments exist, so at() stays within range.
    const QVariantList arguments = message.arguments();
    // Activated is sent from the portal's common object path, so the session handle is what tells
    // our presses from those of other sessions.
    if (arguments.at(0).value<QDBusObjectPath>().path() != m_session)
        return;
    const QString id = arguments.at(1).toString();
    const bool bound = std::any_of(m_requested.cbegin(), m_requested.cend(),
                                   [&](const auto& binding) { return binding.first == id; });
    if (!bound)
        return;
    if (id == QLatin1String(showMainWindowId))
        m_triggers.pressShowMainWindow();
    else if (id == QLatin1String(togglePinId))
        m_triggers.pressTogglePinMainWindowOnTop();
}

void PortalGlobalShortcuts::onSessionClosed(const QDBusMessage& message) {
    // A late signal for a session already replaced must not switch off the current one.
    if (message.path() != m_session)
        return;
    // The desktop ended the session (its user revoked it): the shortcuts are gone.
    stopListening(m_session, sessionInterface, u"Closed"_s, SLOT(onSessionClosed(QDBusMessage)));
    m_session.clear();
    m_requested.clear();
    // The user's decision is respected: sync() does nothing from here on, so later changes to the
    // combinations do not ask for a new session.
    m_off = true;
    setAvailable(false);
}

bool PortalGlobalShortcuts::listen(const QString& path, const QString& interface,
                                   const QString& name, const char* slot) {
    return m_bus.connect(anySender, path, interface, name, this, slot);
}

// QtDBus removes a subscription only when the path, interface, name and slot are the same as those
// given to listen().
void PortalGlobalShortcuts::stopListening(const QString& path, const QString& interface,
                                          const QString& name, const char* slot) {
    m_bus.disconnect(anySender, path, interface, name, this, slot);
}

QString PortalGlobalShortcuts::nextToken() {
    // Unique among this connection's requests and sessions, whichever object made them.
    static const quint32 salt = QRandomGenerator::global()->generate();
    // The salt is drawn once per process and the count grows with each call, so no two tokens
    // match. They hold only letters, digits and underscores, as an object path element requires.
    static int count = 0;
    return u"ovalith_%1_%2"_s.arg(salt).arg(++count);
}

// Rebuilds the path the portal derives from the caller's unique bus name: without the leading
// colon and with dots as underscores, ":1.42" becomes "1_42", giving
// /org/freedesktop/portal/desktop/request/1_42/ followed by the token.
QString PortalGlobalShortcuts::objectPath(const QString& kind, const QString& token) const {
    QString sender = m_bus.baseService();
    if (sender.startsWith(u':'))
        sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return portalPath + u'/' + kind + u'/' + sender + u'/' + token;
}
