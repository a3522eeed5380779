/*
 * Copies the application palette into a window's Qt Quick palette, once at the start and again on
 * each ApplicationPaletteChange event the window receives. follow() creates a Follower, which
 * filters the window's events and calls apply(); apply() walks the two tables and writes one
 * colour per group and role by property name. The Follower is the window's child, so no caller has
 * to keep or delete it.
 */
#include "app/shell/WindowPalette.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QQuickWindow>

#include <iterator>

namespace {

// setProperty() on an unknown name quietly makes a dynamic property, so a misspelt name here would
// leave that colour unset without an error.
struct Role {
    const char* name; // the role's property in a Qt Quick colour group
    QPalette::ColorRole role;
};
constexpr Role roles[] = {
    {"alternateBase", QPalette::AlternateBase},
    {"base", QPalette::Base},
    {"brightText", QPalette::BrightText},
    {"button", QPalette::Button},
    {"buttonText", QPalette::ButtonText},
    {"dark", QPalette::Dark},
    {"highlight", QPalette::Highlight},
    {"highlightedText", QPalette::HighlightedText},
    {"light", QPalette::Light},
    {"link", QPalette::Link},
    {"linkVisited", QPalette::LinkVisited},
    {"mid", QPalette::Mid},
    {"midlight", QPalette::Midlight},
    {"placeholderText", QPalette::PlaceholderText},
    {"shadow", QPalette::Shadow},
    {"text", QPalette::Text},
    {"toolTipBase", QPalette::ToolTipBase},
    {"toolTipText", QPalette::ToolTipText},
    {"window", QPalette::Window},
    {"windowText", QPalette::WindowText},
};

struct Group {
    const char* name; // the group's property in a Qt Quick palette
    QPalette::ColorGroup group;
};
constexpr Group groups[] = {
    {"active", QPalette::Active},
    {"inactive", QPalette::Inactive},
    {"disabled", QPalette::Disabled},
};

void apply(QQuickWindow* window) {
    // The window's "palette" is Qt Quick's palette object, reached through its properties.
    auto* palette = window->property("palette").value<QObject*>();
    if (!palette)
        return;
    const QPalette system = QGuiApplication::palette();
    for (const Group& group : groups) {
        auto* colors = palette->property(group.name).value<QObject*>();
        // A group that cannot be reached is skipped; the others are still filled.
        if (!colors)
            continue;
        for (const Role& role : roles)
            colors->setProperty(role.name, system.color(group.group, role.role));
    }
}

class Follower : public QObject {
public:
    explicit Follower(QQuickWindow* window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
        // The event only reports later changes, so the current palette has to be applied here.
        apply(window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::ApplicationPaletteChange)
            apply(m_window);
        // False lets the window handle the event as well.
        return false;
    }

private:
    QQuickWindow* m_window;
};

} // namespace

void WindowPalette::follow(QQuickWindow* window) {
    new Follower(window); // goes with the window
}
