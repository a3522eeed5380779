#pragma once

#include "app/settings/SettingsPage.h"

#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The Appearance screen: the application icon, the progress panel's style (each change shows a
// short preview of the panel) and the confetti switch, which is kept on only when the desktop
// has an application for the launcher's confetti URL.
class AppearanceSettings : public SettingsPage {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(QVariantList icons READ icons CONSTANT)
    Q_PROPERTY(QString selectedIcon READ selectedIcon NOTIFY changed)
    Q_PROPERTY(QStringList panelStyleLabels READ panelStyleLabels CONSTANT)
    Q_PROPERTY(int panelStyleIndex READ panelStyleIndex WRITE setPanelStyleIndex NOTIFY changed)
    Q_PROPERTY(bool confettiEnabled READ confettiEnabled WRITE setConfettiEnabled NOTIFY changed)
    Q_PROPERTY(QString confettiNote READ confettiNote NOTIFY changed)

public:
    static constexpr int previewDismissMs = 3000;
    static inline const QUrl confettiUrl{QStringLiteral("raycast://confetti")};
    static inline const QUrl launcherWebsite{QStringLiteral("https://www.raycast.com")};

    // Whether the desktop has an application for a URL scheme (tests give their own).
    using HandlerLookup = std::function<bool(const QString& scheme)>;
    explicit AppearanceSettings(HandlerLookup hasHandler = {}, QObject* parent = nullptr);

    // Each icon whose artwork is there: {name, label, source}.
    QVariantList icons() const;
    QString selectedIcon() const;
    Q_INVOKABLE void chooseIcon(const QString& name);

    QStringList panelStyleLabels() const;
    int panelStyleIndex() const;
    void setPanelStyleIndex(int index);

    bool confettiEnabled() const;
    void setConfettiEnabled(bool on);
    QString confettiNote() const { return m_confettiNote; }

signals:
    // The style was changed: any progress panel that is shown closes; then, for "compact" and
    // "expanded", the panel is shown with that style and no folder for `dismissAfterMs`.
    void previewPanelRequested(const QString& style, int dismissAfterMs);

private:
    HandlerLookup m_hasHandler;
    QString m_confettiNote;
};
