#include "codecs/ImageFileWriter.h"

#include "storage/SafeFile.h"

namespace ImageFileWriter {

// SafeFile checks every write and names the cause ("No space left on device", "The file size
// limit was reached"), where Qt's own savers said "Unknown error".
std::optional<QString> write(const QString& path, const QByteArray& data) {
    return SafeFile::replace(path, data);
}

} // namespace ImageFileWriter
