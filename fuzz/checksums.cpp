// The download server's SHA256SUMS list, read before any downloaded archive is trusted.
#include "support/FuzzSupport.h"
#include "tools/ChecksumList.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

bool isLowerHexSum(const QByteArray& sum) {
    if (sum.size() != 64)
        return false;
    for (char c : sum)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// A name `sha256sum` writes as it is: no line end, no backslash (which it escapes), and no
// white space at either end (which the reader trims).
bool isPlainName(const QByteArray& name) {
    return !name.isEmpty() && name.trimmed() == name && !name.contains('\\') &&
           !name.contains('\n') && !name.startsWith('*') && !name.startsWith('#') &&
           !name.contains('/');
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    // Whatever the text, every sum it yields is a whole SHA-256 in lower-case hex, and a name
    // it yields a sum for is named on a line beside that sum.
    const ChecksumList list = ChecksumList::parse(input);
    QSet<QString> names;
    for (const QByteArray& line : input.split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.size() < 66)
            continue;
        QByteArray name = text.mid(65).trimmed();
        if (name.startsWith('*'))
            name.remove(0, 1);
        names.insert(QFileInfo(QString::fromUtf8(name)).fileName());
    }
    for (const QString& name : std::as_const(names)) {
        if (const auto sum = list.expectedFor(name)) {
            FUZZ_CHECK(isLowerHexSum(*sum), name);
            FUZZ_CHECK(input.toLower().contains(*sum), name);
        }
    }
    FUZZ_CHECK(!list.expectedFor(QString()));
    FUZZ_CHECK(list.isEmpty() || input.size() >= 66);

    // A list written by `sha256sum` (text and binary mode, under a folder or not) reads back
    // as written: each line of the input names a file whose sum is its name's hash.
    QByteArray written;
    // Names that read as the same text (bytes that are not UTF-8) keep the last line's sum.
    QHash<QString, QByteArray> expected;
    for (const QByteArray& name : input.split('\n')) {
        if (!isPlainName(name))
            continue;
        const QByteArray sum = QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex();
        const bool binary = name.size() % 2;
        const QByteArray folder = name.size() % 3 == 0 ? "binaries/" : "";
        written += sum + (binary ? " *" : "  ") + folder + name + '\n';
        expected.insert(QString::fromUtf8(name), sum);
    }
    const ChecksumList reread = ChecksumList::parse(written);
    FUZZ_CHECK(reread.isEmpty() == expected.isEmpty());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (QFileInfo(it.key()).fileName() != it.key())
            continue; // "." and the like name no file of their own
        FUZZ_CHECK(reread.expectedFor(it.key()) == it.value(), it.key());
    }
    return 0;
}
