#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes a finished result in one piece: the data lands under a temporary name beside the
// output and replaces the output only once it is complete, so a failed write never leaves a
// truncated image under the result's name. The error names the cause (WriteFailure).
namespace ImageFileWriter {
std::optional<QString> write(const QString& path, const QByteArray& data);
}
