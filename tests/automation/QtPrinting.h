#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure messages for the Qt text types used in these tests.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
