#pragma once

#include "app/shell/WindowDeck.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QVariantMap>

class QQmlEngine;

// The application's windows as Qt Quick windows, each made from its QML file on first use with
// the view-models as its initial properties.
class QuickWindowDeck : public QObject, public WindowDeck {
    Q_OBJECT
public:
    QuickWindowDeck(QQmlEngine& engine, QVariantMap viewModels, QObject* parent = nullptr);
    ~QuickWindowDeck() override;

    static QUrl sourceOf(Window window);
    // Brings a window forward as it was: a maximised one stays maximised, a minimised one is
    // restored to its state before (QWindow::show() would make either normal).
    static void bringForward(QWindow* window);
    // Shown and not minimised: what the user can see of it, for the reopen rule.
    static bool isOnScreen(const QWindow* window);

    bool anyWindowVisible() const override;
    void showWindow(Window window) override;
    void hideAll() override;
    void setTaskbarEntry(bool shown) override;
    void setPinned(bool onTop) override;

    // The window, made if needed; null when its file does not load.
    QQuickWindow* window(Window window);

signals:
    void windowShown(QQuickWindow* window);

private:
    void applyFlags(QQuickWindow* window) const;

    QQmlEngine& m_engine;
    QVariantMap m_viewModels;
    QHash<int, QPointer<QQuickWindow>> m_windows;
    bool m_taskbarEntry = true;
    bool m_pinned = false;
};
