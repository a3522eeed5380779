#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// `--set KEY=VALUE` for one run: checked against the preference table, then shadowing the
// stored value in this process only.
namespace PreferenceOverrides {
// Applies one KEY=VALUE; on failure returns the message for the user and changes nothing.
std::optional<QString> apply(const QString& assignment);
// The message apply() would give, without applying anything.
std::optional<QString> problemOf(const QString& assignment);
// The values a key of this type accepts (the type names of prefs::allKeys()); empty for free
// text and numbers.
QStringList valuesOf(const QString& typeName);
} // namespace PreferenceOverrides
