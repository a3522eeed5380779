#pragma once

#include <QAbstractNativeEventFilter>
#include <QDBusConnection>
#include <QKeySequence>
#include <QObject>

#include <memory>
#include <optional>

class PortalGlobalShortcuts;
class ShortcutTriggers;

// The two global shortcuts, "showMainWindow" and "togglePinMainWindowOnTop". Their key
// combinations are the user's (no default), stored as portable key-sequence text under
// "globalShortcutShowMainWindow" and "globalShortcutTogglePinMainWindowOnTop". On X11 the keys
// are grabbed on the root window and their presses read in a native event filter. Elsewhere
// (Wayland) they go through the desktop portal where it offers global shortcuts; that answer
// comes later, and the desktop may withdraw them again, so `isAvailable` notifies. Without
// either they are off, and `isAvailable` says so for the settings screen.
class GlobalShortcuts : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
    Q_PROPERTY(bool isAvailable READ isAvailable NOTIFY isAvailableChanged)
public:
    static constexpr char showMainWindowKey[] = "globalShortcutShowMainWindow";
    static constexpr char togglePinKey[] = "globalShortcutTogglePinMainWindowOnTop";

    // Without X11, the portal is asked on the session bus.
    explicit GlobalShortcuts(ShortcutTriggers& triggers, QObject* parent = nullptr);
    // Without X11, the portal is asked on `portalBus`.
    GlobalShortcuts(ShortcutTriggers& triggers, const QDBusConnection& portalBus,
                    QObject* parent = nullptr);
    ~GlobalShortcuts() override;

    bool isAvailable() const;
    // Grabs or binds the stored combinations again (after the settings screen changed them).
    void reload();

    // A stored combination: one key with modifiers, or nothing for empty or unreadable text.
    static std::optional<QKeyCombination> storedCombination(const char* key);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void isAvailableChanged();

private:
    void start(const QDBusConnection* portalBus);
    struct Grab {
        quint8 keycode = 0;
        quint16 modifiers = 0;
        bool active = false;
    };
    Grab grab(std::optional<QKeyCombination> combination);
    void release(Grab& grab);

    ShortcutTriggers& m_triggers;
    void* m_connection = nullptr; // xcb_connection_t
    quint32 m_root = 0;
    Grab m_showMainWindow;
    Grab m_togglePin;
    // Only without X11.
    std::unique_ptr<PortalGlobalShortcuts> m_portal;
};
