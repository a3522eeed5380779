/*
 * Builds a fixed dark palette from one active and one disabled colour string per role, so a caller
 * can install it without a platform theme being present.
 */
#pragma once

#include <QColor>
#include <QPalette>

// qt6ct's "darker" colour scheme, as its platform theme hands it to the application.
inline QPalette darkerScheme() {
    QPalette palette;
    const auto set = [&](QPalette::ColorRole role, const char* active, const char* disabled) {
        palette.setColor(QPalette::Active, role, QColor(QLatin1String(active)));
        // Inactive takes the active colour, so a window draws its texts alike with or without the
        // focus.
        palette.setColor(QPalette::Inactive, role, QColor(QLatin1String(active)));
        // WindowText falls from #ffffff to #808080 here, while Button stays #424245. An
        // eight-digit string puts alpha first, so #80ffffff is white at 128 of 255.
        palette.setColor(QPalette::Disabled, role, QColor(QLatin1String(disabled)));
    };
    set(QPalette::WindowText, "#ffffff", "#808080");
    set(QPalette::Button, "#424245", "#424245");
    set(QPalette::Light, "#979797", "#979797");
    set(QPalette::Midlight, "#5e5c5b", "#5e5c5b");
    set(QPalette::Dark, "#302f2e", "#302f2e");
    set(QPalette::Mid, "#4a4947", "#4a4947");
    set(QPalette::Text, "#ffffff", "#808080");
    set(QPalette::BrightText, "#ffffff", "#ffffff");
    set(QPalette::ButtonText, "#ffffff", "#808080");
    set(QPalette::Base, "#3d3d3d", "#3d3d3d");
    set(QPalette::Window, "#222020", "#222020");
    set(QPalette::Shadow, "#e7e4e0", "#e7e4e0");
    set(QPalette::Highlight, "#12608a", "#12608a");
    set(QPalette::HighlightedText, "#f9f9f9", "#808080");
    set(QPalette::Link, "#0986d3", "#0986d3");
    set(QPalette::LinkVisited, "#a70b06", "#a70b06");
    set(QPalette::AlternateBase, "#5c5b5a", "#5c5b5a");
    set(QPalette::ToolTipBase, "#3f3f36", "#3f3f36");
    set(QPalette::ToolTipText, "#ffffff", "#ffffff");
    set(QPalette::PlaceholderText, "#80ffffff", "#80ffffff");
    return palette;
}
