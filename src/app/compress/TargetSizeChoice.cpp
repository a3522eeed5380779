/*
 * Translates between the stored size and the menu's entries. The one piece of state, m_typing, is
 * set when pick() gets the custom entry and cleared when it gets a real one; meanwhile value()
 * shows "custom" whatever is stored. typed() only checks the text and leaves that state as it is.
 */
#include "app/compress/TargetSizeChoice.h"

#include <QCoreApplication>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

QList<TargetSize> TargetSizeChoice::presets() {
    return {TargetSize::ofBytes(8'000'000), TargetSize::ofBytes(10'000'000),
            TargetSize::ofBytes(25'000'000), TargetSize::ofBytes(50'000'000)};
}

QVariantList TargetSizeChoice::choices() {
    QVariantList list{
        QVariantMap{{u"value"_s, TargetSize().text()},
                    {u"label"_s, QCoreApplication::translate("TargetSizeChoice", "Off")}}};
    for (const TargetSize& size : presets())
        list.append(QVariantMap{{u"value"_s, size.text()}, {u"label"_s, size.label()}});
    list.append(
        QVariantMap{{u"value"_s, QString::fromUtf16(customValue)},
                    {u"label"_s, QCoreApplication::translate("TargetSizeChoice", "Custom\u2026")}});
    return list;
}

QString TargetSizeChoice::value(TargetSize stored) const {
    // A stored 12 MB is no preset and shows as "custom"; a stored 10 MB shows as its own entry
    // unless a custom size is being typed.
    if (m_typing || (stored.isSet() && !presets().contains(stored)))
        return QString::fromUtf16(customValue);
    return stored.text();
}

QString TargetSizeChoice::customText(TargetSize stored) const {
    return stored.isSet() && !presets().contains(stored) ? stored.label() : QString();
}

std::optional<TargetSize> TargetSizeChoice::pick(const QString& value) {
    // Checked before parsing, because this value marks a menu entry and is not a size.
    if (value == QStringView(customValue)) {
        m_typing = true;
        return std::nullopt;
    }
    const auto size = TargetSize::parse(value);
    if (!size)
        return std::nullopt;
    m_typing = false;
    return size;
}

std::variant<TargetSize, QString> TargetSizeChoice::typed(const QString& text) const {
    const auto size = TargetSize::parse(text);
    // Text that parses to an unset size is refused too: the limit is turned off by picking its
    // entry, not by typing.
    if (!size || !size->isSet())
        return QCoreApplication::translate("TargetSizeChoice",
                                           "Type a size such as 12 MB, 500 kB or 1.5 MiB");
    return *size;
}
