#include "app/shell/PortalGlobalShortcuts.h"
#include "app/settings/GeneralSettings.h"
#include "app/shell/GlobalShortcuts.h"
#include "app/shell/ShortcutTriggers.h"
#include "settings/PreferenceStore.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The object path fixed by the portal interface. Session and request paths are built beneath it.
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;

// A session object of the stand-in portal; it records being closed by its owner.
class StandInSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")
public:
    bool closed = false;
public slots:
    // Exported as a D-Bus method under its C++ name, so the capital letter is part of the
    // interface.
    void Close() { closed = true; }
};

// The desktop portal's global shortcuts, as far as Ovalith talks to it. Every request is
// answered with its Response signal before the method's own reply goes out, the earliest a
// portal can answer, so a caller that listens too late misses it. Its signals go to the caller
// alone, or to every connection that asked for them (`broadcast`), as portals may do either.
class StandInPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)
public:
    // QtDBus needs both types registered to read the array of shortcuts. Without them it could not
    // match BindShortcuts to an incoming call.
    explicit StandInPortal(QDBusConnection bus) : m_bus(bus) {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
    }
    // Reaches clients as a D-Bus property, which is why the object is registered with
    // ExportAllProperties as well as its slots.
    uint version() const { return 1; }

    bool broadcast = false;
    uint createSessionAnswer = 0;          // 0 granted, 1 cancelled by the user, 2 other
    QStringList sessions;                  // created, oldest first
    QList<QList<PortalShortcut>> bindings; // each BindShortcuts call's shortcuts
    // Runs parallel to `sessions`: both grow only when a session is granted, so an index means the
    // same session in each. The bus holds raw pointers to these objects, and the unique_ptr keeps
    // their addresses fixed while the vector grows.
    std::vector<std::unique_ptr<StandInSession>> sessionObjects;

    // The desktop saw the user press the shortcut `id` of `session` (the newest by default).
    void activate(const QString& id, QString session = {}) {
        // The path may name any session, even a closed or invented one, which lets tests send
        // activations the client has to ignore. Without a path, at least one session must exist,
        // since last() needs a non-empty list.
        QDBusMessage signal =
            signalTo(portalPath, u"org.freedesktop.portal.GlobalShortcuts"_s, u"Activated"_s);
        // The argument types make up the signal's signature: object path, string, 64-bit unsigned
        // integer, then a map. The casts matter, because a plain string or int here would give
        // another signature.
        signal << QVariant::fromValue(
                      QDBusObjectPath(session.isEmpty() ? sessions.last() : session))
               << id << qulonglong(1234) << QVariantMap();
        m_bus.send(signal);
    }

    // The desktop ended the newest session (its user revoked the shortcuts).
    void closeSession() {
        // Sent from the session's own path, not the portal's. It leaves `sessions` and the session
        // object's `closed` flag as they are; the flag records only a Close call made by the
        // client.
        QDBusMessage signal =
            signalTo(sessions.last(), u"org.freedesktop.portal.Session"_s, u"Closed"_s);
        signal << QVariantMap();
        m_bus.send(signal);
    }

public slots:
    // QtDBus fills the trailing message parameter with the incoming call, and it is no part of the
    // D-Bus signature. The caller's unique name is stored first because both the paths and the
    // targeted signals are derived from it.
    QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& call) {
        m_client = call.service();
        const QString session =
            pathFor(u"session"_s, options.value(u"session_handle_token"_s).toString());
        QVariantMap results;
        // A refused request records no session and returns no handle, so the client learns of it
        // from the response code alone.
        if (createSessionAnswer == 0) {
            sessions.append(session);
            sessionObjects.push_back(std::make_unique<StandInSession>());
            // Registered before the response goes out, so that the client can call Close as soon
            // as it knows the handle.
            m_bus.registerObject(session, sessionObjects.back().get(),
                                 QDBusConnection::ExportAllSlots);
            results.insert(u"session_handle"_s, session);
        }
        return respond(options, createSessionAnswer, results);
    }

    // Binding is always granted with code 0; only the creation of a session can be made to fail.
    QDBusObjectPath BindShortcuts(const QDBusObjectPath& session,
                                  const QList<PortalShortcut>& shortcuts, const QString&,
                                  const QVariantMap& options, const QDBusMessage& call) {
        m_client = call.service();
        // value() gives an empty string when there is no session, so a bind that comes too early
        // fails this check, where last() would assert.
        EXPECT_EQ(session.path(), sessions.value(sessions.size() - 1));
        bindings.append(shortcuts);
        return respond(options, 0, {});
    }

private:
    // Follows the portal's rule for handle paths, which lets a caller work out the path and
    // subscribe before it calls. For caller ":1.42", kind "session" and token "t", the colon is
    // cut, the dot becomes an underscore, and the result is
    // /org/freedesktop/portal/desktop/session/1_42/t.
    QString pathFor(const QString& kind, const QString& token) const {
        QString sender = m_client.mid(1);
        sender.replace(u'.', u'_');
        return portalPath + u'/' + kind + u'/' + sender + u'/' + token;
    }

    // A targeted signal names the last caller as its destination, so a client must have called
    // before one can be sent. An untargeted one reaches the connections whose match rules fit it.
    QDBusMessage signalTo(const QString& path, const QString& interface,
                          const QString& name) const {
        return broadcast ? QDBusMessage::createSignal(path, interface, name)
                         : QDBusMessage::createTargetedSignal(m_client, path, interface, name);
    }

    // The returned path becomes the method's reply, which QtDBus sends only after the slot
    // returns. Sending the signal in here is what puts the response ahead of it.
    QDBusObjectPath respond(const QVariantMap& options, uint code, const QVariantMap& results) {
        const QString request = pathFor(u"request"_s, options.value(u"handle_token"_s).toString());
        QDBusMessage signal = signalTo(request, u"org.freedesktop.portal.Request"_s, u"Response"_s);
        signal << code << results;
        m_bus.send(signal);
        return QDBusObjectPath(request);
    }

    QDBusConnection m_bus;
    // The unique bus name of whoever called last, with its leading colon.
    QString m_client;
};

// A private bus with the application's connection and, when asked for, the stand-in portal.
struct PortalBus {
    // Declared first and so destroyed last: the bus outlives the connections and the portal object
    // that use it.
    PrivateBus bus;
    // QDBusConnection has no default constructor, so an empty name stands for "not connected"
    // until start() assigns the real one.
    QDBusConnection app = QDBusConnection(QString());
    QDBusConnection service = QDBusConnection(QString());
    std::unique_ptr<StandInPortal> portal;

    // Makes both connections in either mode. Without the portal no bus name is claimed and
    // `portal` stays null, which tests must check before using it. With it, the result is true
    // only if both the name and the object could be registered.
    bool start(bool withPortal = true) {
        if (bus.address.isEmpty())
            return false;
        app = QDBusConnection::connectToBus(bus.address, u"application"_s);
        service = QDBusConnection::connectToBus(bus.address, u"portal"_s);
        if (!withPortal)
            return true;
        portal = std::make_unique<StandInPortal>(service);
        return service.registerService(u"org.freedesktop.portal.Desktop"_s) &&
               service.registerObject(portalPath, portal.get(),
                                      QDBusConnection::ExportAllSlots |
                                          QDBusConnection::ExportAllProperties);
    }
    // Connection names are global to the process, and connectToBus hands back an existing
    // connection of the same name. Freeing both names lets the next PortalBus, for example in the
    // next pass of a loop, connect to its own bus.
    ~PortalBus() {
        QDBusConnection::disconnectFromBus(u"application"_s);
        QDBusConnection::disconnectFromBus(u"portal"_s);
    }
};

using Combination = std::optional<QKeyCombination>;
const Combination ctrlAltO = QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_O);
const Combination ctrlAltP = QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_P);
const Combination metaF5 = QKeyCombination(Qt::MetaModifier, Qt::Key_F5);

// Reduces shortcuts to id and preferred trigger, so a comparison does not depend on their order.
// The description is only checked to be there, as its wording is free to change. A repeated id
// would collapse into one entry.
QMap<QString, QString> triggersOf(const QList<PortalShortcut>& shortcuts) {
    QMap<QString, QString> triggers;
    for (const PortalShortcut& shortcut : shortcuts) {
        EXPECT_FALSE(shortcut.properties.value(u"description"_s).toString().isEmpty());
        triggers.insert(shortcut.id, shortcut.properties.value(u"preferred_trigger"_s).toString());
    }
    return triggers;
}

} // namespace

// Modifiers come in a fixed order whatever the order of the flags: Meta with Shift and F5 gives
// SHIFT+LOGO+F5. Letters are lower case and punctuation is spelled out by name. A key without a
// name gives an empty text, not a half-finished "CTRL+".
TEST(PortalGlobalShortcuts, CombinationsAreWrittenInTheDesktopsShortcutNotation) {
    const std::pair<QKeyCombination, QString> cases[] = {
        {*ctrlAltP, u"CTRL+ALT+p"_s},
        {QKeyCombination(Qt::MetaModifier | Qt::ShiftModifier, Qt::Key_F5), u"SHIFT+LOGO+F5"_s},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Comma), u"CTRL+comma"_s},
        {QKeyCombination(Qt::AltModifier, Qt::Key_7), u"ALT+7"_s},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_BracketRight), u"CTRL+bracketright"_s},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Space), u"CTRL+space"_s},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_VolumeUp), QString()}, // no name there
    };
    for (const auto& [combination, expected] : cases)
        EXPECT_EQ(PortalGlobalShortcuts::triggerText(combination), expected)
            << expected.toStdString();
}

TEST(PortalGlobalShortcuts, BindsTheStoredCombinationsAndEachActivationFiresItsTrigger) {
    // Both ways of delivery must lead to the same result, and each pass gets a bus, portal and
    // client of its own.
    for (const bool broadcast : {false, true}) {
        SCOPED_TRACE(broadcast ? "signals to every listener" : "signals to the caller alone");
        PortalBus bus;
        ASSERT_TRUE(bus.start()) << bus.bus.problem.toStdString();
        bus.portal->broadcast = broadcast;
        ShortcutTriggers triggers;
        PortalGlobalShortcuts shortcuts(triggers, bus.app);
        QSignalSpy availability(&shortcuts, &PortalGlobalShortcuts::isAvailableChanged);
        shortcuts.setCombinations(ctrlAltO, ctrlAltP);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bus.portal->bindings.size() == 1; }, 5000));
        EXPECT_TRUE(shortcuts.isAvailable());
        // One change, from off to on; the steps in between must not announce anything.
        EXPECT_EQ(availability.count(), 1);
        EXPECT_EQ(triggersOf(bus.portal->bindings.first()),
                  (QMap<QString, QString>{{u"showMainWindow"_s, u"CTRL+ALT+o"_s},
                                          {u"togglePinMainWindowOnTop"_s, u"CTRL+ALT+p"_s}}));

        bus.portal->activate(u"showMainWindow"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return triggers.mainWindowTrigger() == 1; }, 5000));
        // Of these three signals only the last should count. They leave one connection in order,
        // so once the pin trigger has fired, the first two have already been handled and the main
        // window counter can be read without a further wait.
        bus.portal->activate(u"somethingElse"_s);
        bus.portal->activate(u"showMainWindow"_s, portalPath + u"/session/other/token"_s);
        bus.portal->activate(u"togglePinMainWindowOnTop"_s);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return triggers.togglePinMainWindowOnTopTrigger() == 1; }, 5000));
        EXPECT_EQ(triggers.mainWindowTrigger(),
                  1); // the unknown id and the foreign session did nothing
    }
}

TEST(PortalGlobalShortcuts, AShortcutWithoutACombinationIsNotBound) {
    PortalBus bus;
    ASSERT_TRUE(bus.start()) << bus.bus.problem.toStdString();
    ShortcutTriggers triggers;
    PortalGlobalShortcuts shortcuts(triggers, bus.app);
    shortcuts.setCombinations(std::nullopt, ctrlAltP);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.portal->bindings.size() == 1; }, 5000));
    EXPECT_EQ(triggersOf(bus.portal->bindings.first()),
              (QMap<QString, QString>{{u"togglePinMainWindowOnTop"_s, u"CTRL+ALT+p"_s}}));

    // The session is right but this id was never bound, so it must be ignored. The next signal
    // shows when it has been dealt with.
    bus.portal->activate(u"showMainWindow"_s);
    bus.portal->activate(u"togglePinMainWindowOnTop"_s);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return triggers.togglePinMainWindowOnTopTrigger() == 1; }, 5000));
    EXPECT_EQ(triggers.mainWindowTrigger(), 0);
}

TEST(PortalGlobalShortcuts, ChangedCombinationsAreBoundInAFreshSession) {
    PortalBus bus;
    ASSERT_TRUE(bus.start()) << bus.bus.problem.toStdString();
    ShortcutTriggers triggers;
    PortalGlobalShortcuts shortcuts(triggers, bus.app);
    shortcuts.setCombinations(ctrlAltO, std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.portal->bindings.size() == 1; }, 5000));

    shortcuts.setCombinations(ctrlAltO, std::nullopt); // unchanged: nothing to ask again
    shortcuts.setCombinations(metaF5, ctrlAltP);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.portal->bindings.size() == 2; }, 5000));
    EXPECT_EQ(triggersOf(bus.portal->bindings.last()),
              (QMap<QString, QString>{{u"showMainWindow"_s, u"LOGO+F5"_s},
                                      {u"togglePinMainWindowOnTop"_s, u"CTRL+ALT+p"_s}}));
    // Two sessions after three calls: the repeated call with the same combinations created none.
    ASSERT_EQ(bus.portal->sessions.size(), 2);
    // The close is a message of its own and may arrive after the new binding, so it is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.portal->sessionObjects.front()->closed; }, 5000));
    EXPECT_FALSE(bus.portal->sessionObjects.back()->closed);
    EXPECT_TRUE(shortcuts.isAvailable());

    bus.portal->activate(u"showMainWindow"_s, bus.portal->sessions.first()); // the old session
    bus.portal->activate(u"togglePinMainWindowOnTop"_s);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return triggers.togglePinMainWindowOnTopTrigger() == 1; }, 5000));
    EXPECT_EQ(triggers.mainWindowTrigger(), 0);

    // Both removed: a fresh session with nothing bound.
    shortcuts.setCombinations(std::nullopt, std::nullopt);
    // Only a session is created here. With no shortcuts there is no bind call, so waiting for a
    // binding would time out, and the count stays at two below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.portal->sessions.size() == 3; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.portal->sessionObjects[1]->closed; }, 5000));
    EXPECT_EQ(bus.portal->bindings.size(), 2);
    bus.portal->activate(u"togglePinMainWindowOnTop"_s, bus.portal->sessions[1]);
    bus.portal->activate(u"showMainWindow"_s, bus.portal->sessions[1]);
    // The portal answers this call's session request after it has sent the two activations above.
    // The client must read that answer before it can bind, so a third binding proves that both
    // were handled. The pin counter's 1 still comes from the earlier activation.
    shortcuts.setCombinations(ctrlAltO, std::nullopt); // a marker: wait until it is bound
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.portal->bindings.size() == 3; }, 5000));
    EXPECT_EQ(triggers.togglePinMainWindowOnTopTrigger(), 1);
    EXPECT_EQ(triggers.mainWindowTrigger(), 0);
}

TEST(PortalGlobalShortcuts, WithoutAPortalOrWhenTheUserDeclinesTheyStayOff) {
    struct Case {
        const char* name;
        bool portalOnBus;
        bool withInterface;
        uint createSessionAnswer;
    };
    const Case cases[] = {
        {"no portal on the bus", false, false, 0},
        {"a portal without global shortcuts", true, false, 0},
        {"session cancelled by the user", true, true, 1},
        {"session refused", true, true, 2},
    };
    for (const Case& c : cases) {
        PortalBus bus;
        ASSERT_TRUE(bus.start(c.portalOnBus && c.withInterface)) << bus.bus.problem.toStdString();
        if (c.portalOnBus && !c.withInterface) { // the name is there, the interface is not
            ASSERT_TRUE(bus.service.registerService(u"org.freedesktop.portal.Desktop"_s));
        }
        if (bus.portal)
            bus.portal->createSessionAnswer = c.createSessionAnswer;
        ShortcutTriggers triggers;
        PortalGlobalShortcuts shortcuts(triggers, bus.app);
        QSignalSpy availability(&shortcuts, &PortalGlobalShortcuts::isAvailableChanged);
        shortcuts.setCombinations(ctrlAltO, ctrlAltP);
        // Availability is false from the start, so waiting for it would prove nothing. isSettled()
        // marks the point where the attempt has ended.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shortcuts.isSettled(); }, 5000)) << c.name;
        EXPECT_FALSE(shortcuts.isAvailable()) << c.name;
        EXPECT_EQ(availability.count(), 0) << c.name;
        shortcuts.setCombinations(metaF5, std::nullopt); // no second try
        QCoreApplication::processEvents();
        if (bus.portal) {
            EXPECT_EQ(bus.portal->sessions.size(), 0) << c.name;
            EXPECT_EQ(bus.portal->bindings.size(), 0) << c.name;
        }
    }
}

TEST(GlobalShortcuts, WithoutX11TheyGoThroughThePortalAndFollowTheStoredCombinations) {
    PortalBus bus;
    ASSERT_TRUE(bus.start()) << bus.bus.problem.toStdString();
    // Stored before the object below is built, as its first binding must already hold this
    // combination.
    PreferenceStore::setValue(QString::fromLatin1(GlobalShortcuts::showMainWindowKey),
                              u"Ctrl+Alt+O"_s);
    ShortcutTriggers triggers;
    GlobalShortcuts shortcuts(triggers, bus.app); // the tests run on the offscreen platform
    QSignalSpy availability(&shortcuts, &GlobalShortcuts::isAvailableChanged);
    EXPECT_FALSE(shortcuts.isAvailable()); // not yet: the portal answers later
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.portal->bindings.size() == 1; }, 5000));
    EXPECT_TRUE(shortcuts.isAvailable());
    EXPECT_EQ(availability.count(), 1);
    EXPECT_EQ(triggersOf(bus.portal->bindings.last()),
              (QMap<QString, QString>{{u"showMainWindow"_s, u"CTRL+ALT+o"_s}}));
    bus.portal->activate(u"showMainWindow"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return triggers.mainWindowTrigger() == 1; }, 5000));

    PreferenceStore::setValue(QString::fromLatin1(GlobalShortcuts::togglePinKey), u"Ctrl+Alt+P"_s);
    // The new binding comes from a changed set of combinations, so it lands in a fresh session, as
    // with the portal client alone.
    shortcuts.reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.portal->bindings.size() == 2; }, 5000));
    EXPECT_EQ(triggersOf(bus.portal->bindings.last()).value(u"togglePinMainWindowOnTop"_s),
              u"CTRL+ALT+p"_s);
    // The old session ends with the change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.portal->sessionObjects.front()->closed; }, 5000));
}

TEST(GlobalShortcuts, TheGeneralScreenFollowsThePortalGrantingAndWithdrawingThem) {
    PortalBus bus;
    ASSERT_TRUE(bus.start()) << bus.bus.problem.toStdString();
    ShortcutTriggers triggers;
    GlobalShortcuts shortcuts(triggers, bus.app); // the tests run on the offscreen platform
    GeneralSettings screen({});
    screen.follow(shortcuts);
    EXPECT_FALSE(screen.shortcutsAvailable()); // the portal has not answered yet
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shortcutsAvailable(); }, 5000));
    EXPECT_TRUE(shortcuts.isAvailable());
    // Recording is started only to have something running when the shortcuts are withdrawn.
    screen.startRecording(QLatin1String(GeneralSettings::togglePinName));
    EXPECT_FALSE(screen.recording().isEmpty());

    // Losing the session must reach the screen through GlobalShortcuts: availability drops, the
    // recording ends, and a reason is there to show.
    bus.portal->closeSession();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.shortcutsAvailable(); }, 5000));
    EXPECT_FALSE(shortcuts.isAvailable());
    EXPECT_TRUE(screen.recording().isEmpty());
    EXPECT_FALSE(screen.shortcutsUnavailableReason().isEmpty());
}

#include "PortalGlobalShortcutsTest.moc"
