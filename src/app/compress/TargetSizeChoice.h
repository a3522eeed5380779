#pragma once

#include "model/TargetSize.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>
#include <variant>

// The option panel's "Target size" row: off, the common upload and mail limits, or a size the
// user types ("Custom…"). The view shows what this says and hands back what was picked or
// typed; the stored size stays the one preference.
class TargetSizeChoice {
public:
    static constexpr const char16_t* customValue = u"custom";

    static QList<TargetSize> presets(); // 8, 10, 25 and 50 MB
    // The menu: value (the size's text, "off" or "custom") and label of each entry.
    static QVariantList choices();

    // The entry that shows `stored`: its own preset, "off", or "custom" for any other size and
    // while a custom size is being typed.
    QString value(TargetSize stored) const;
    // The text the custom field shows: the stored size when it is a custom one.
    QString customText(TargetSize stored) const;

    // A picked entry: the size to store, or nothing when the pick stores nothing yet (the
    // custom size is typed next).
    std::optional<TargetSize> pick(const QString& value);
    // A typed custom size: the size to store, or the problem to show.
    std::variant<TargetSize, QString> typed(const QString& text) const;

private:
    bool m_typing = false; // "Custom…" picked, no size typed yet
};
