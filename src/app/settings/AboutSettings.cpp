/*
 * Turns a fixed table of project names and addresses into rows for the interface, and checks any
 * address sent back to be opened against the same table, so a row added there is both shown and
 * openable.
 */
#include "app/settings/AboutSettings.h"

#include "app/settings/VersionText.h"
#include "platform/DesktopServices.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {
struct Credit {
    const char16_t* name;
    const char16_t* address;
};
// What the program runs and links: the two tools, the GIF encoder's libraries, then the
// toolkit and the image and archive libraries.
const Credit projects[] = {
    {u"FFmpeg", u"https://ffmpeg.org"},
    {u"pngquant", u"https://pngquant.org"},
    {u"libimagequant", u"https://pngquant.org/lib/"},
    {u"GIFLIB", u"https://giflib.sourceforge.net"},
    {u"Qt", u"https://www.qt.io"},
    {u"libwebp", u"https://developers.google.com/speed/webp"},
    {u"libheif", u"https://github.com/strukturag/libheif"},
    {u"LibRaw", u"https://www.libraw.org"},
    {u"LibTIFF", u"https://libtiff.gitlab.io/libtiff/"},
    {u"librsvg", u"https://gitlab.gnome.org/GNOME/librsvg"},
    {u"Exiv2", u"https://exiv2.org"},
    {u"libarchive", u"https://www.libarchive.org"},
};
} // namespace

QVariantList AboutSettings::credits() const {
    QVariantList rows;
    for (const Credit& credit : projects)
        rows.append(QVariantMap{{u"name"_s, QString::fromUtf16(credit.name)},
                                {u"address"_s, QString::fromUtf16(credit.address)}});
    return rows;
}

QString AboutSettings::versionText() const {
    return VersionText::current();
}

// The whole string has to equal a table entry, character for character: a listed address with a
// slash added matches no row, and the call then does nothing. The loop runs on after a match, so
// each address should appear in the table once, or a click would open it twice.
void AboutSettings::openCredit(const QString& address) {
    for (const Credit& credit : projects)
        if (address == QStringView(credit.address))
            DesktopServices::workspace().openUrl(QUrl(address));
}
