#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QKeyCombination>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

class QDBusArgument;
class QDBusMessage;
class ShortcutTriggers;

// One shortcut as the portal's methods and signals carry it: an id and its properties
// ("description", "preferred_trigger"; the desktop answers with "trigger_description").
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(PortalShortcut)
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// The two global shortcuts through the desktop portal (org.freedesktop.portal.GlobalShortcuts),
// where the compositor does not let a program grab keys itself (Wayland). Whether the portal
// offers the interface is asked without blocking; once a session exists the shortcuts are
// available. The stored combinations are offered as preferred triggers; the desktop may ask the
// user and has the last word. Each change of combinations gets a fresh session, so a removed
// combination stops firing whatever the desktop does with repeated bindings.
class PortalGlobalShortcuts : public QObject {
    Q_OBJECT
public:
    static constexpr char showMainWindowId[] = "showMainWindow";
    static constexpr char togglePinId[] = "togglePinMainWindowOnTop";

    // Starts asking the portal on `bus` at once; `isAvailableChanged` tells the outcome.
    PortalGlobalShortcuts(ShortcutTriggers& triggers, const QDBusConnection& bus,
                          QObject* parent = nullptr);
    ~PortalGlobalShortcuts() override;

    bool isAvailable() const { return m_available; }
    // The portal has given its answer: a session exists, or the shortcuts are off for good.
    bool isSettled() const { return m_available || m_off; }
    // The combinations to bind (nothing: that shortcut is not bound). Rebinds when they differ
    // from what was last asked for.
    void setCombinations(std::optional<QKeyCombination> showMainWindow,
                         std::optional<QKeyCombination> togglePin);

    // A combination in the desktop's shortcut notation ("CTRL+ALT+p"), or empty when its key
    // has no name there.
    static QString triggerText(QKeyCombination combination);

signals:
    void isAvailableChanged();

private slots:
    void onResponse(const QDBusMessage& message);
    // Takes the whole message: QtDBus finds a slot's parameter types by name, and in a process
    // that has not yet handled an object path the name QDBusObjectPath is not known, so a
    // connection to a typed slot fails.
    void onActivated(const QDBusMessage& message);
    void onSessionClosed(const QDBusMessage& message);

private:
    using Bindings = QList<std::pair<QString, QString>>; // shortcut id, trigger text
    using ResponseHandler = std::function<void(uint code, const QVariantMap& results)>;

    void sync();
    void createSession();
    void bindShortcuts();
    void closeSession();
    void turnOff();
    void setAvailable(bool available);
    // Calls a GlobalShortcuts method whose answer comes as a Request's Response signal.
    void request(const QString& method, QVariantList arguments, QVariantMap options,
                 ResponseHandler handler);
    // Listens to a portal signal; false when the bus would not deliver it.
    bool listen(const QString& path, const QString& interface, const QString& name,
                const char* slot);
    void stopListening(const QString& path, const QString& interface, const QString& name,
                       const char* slot);
    QString nextToken();
    QString objectPath(const QString& kind, const QString& token) const;

    ShortcutTriggers& m_triggers;
    QDBusConnection m_bus;
    QHash<QString, ResponseHandler> m_pending; // by request path
    bool m_portalFound = false;
    bool m_off = false;
    bool m_available = false;
    bool m_busy = false;
    QString m_session;
    bool m_sessionBound = false;
    Bindings m_wanted;
    Bindings m_requested; // what the current session was asked to bind
    int m_tokenCount = 0;
};
