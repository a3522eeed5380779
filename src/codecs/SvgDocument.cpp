/*
 * Parses an SVG through librsvg, measures it and draws it with cairo into a QImage. open() is the
 * way to get a document, and it first checks that the libraries are bound, because svg()
 * dereferences them unchecked. Copies of a document share one librsvg handle, released with the
 * last copy. GLib errors arrive as objects the caller owns, so they go through takeMessage(),
 * which frees them.
 */
#include "codecs/SvgDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include "codecs/SvgLibraries.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Bound by open() before any document exists.
const SvgLibraries& svg() {
    return *SvgLibraries::get();
}

struct CairoRelease {
    void operator()(cairo_surface_t* surface) const { svg().cairo_surface_destroy(surface); }
    void operator()(cairo_t* context) const { svg().cairo_destroy(context); }
};

QString takeMessage(GError* error) {
    const QString message = error ? QString::fromUtf8(error->message) : QString();
    if (error)
        svg().g_error_free(error);
    return message;
}

} // namespace

// shared_ptr runs its deleter even for a null pointer, which is why open() turns a null handle
// away before it builds a document.
void SvgDocument::Release::operator()(_RsvgHandle* handle) const {
    svg().g_object_unref(handle);
}

std::optional<SvgDocument> SvgDocument::open(const QString& path) {
    if (!SvgLibraries::get()) // without librsvg no SVG can be read
        return std::nullopt;
    GError* error = nullptr;
    RsvgHandle* handle =
        svg().rsvg_handle_new_from_file(QFile::encodeName(path).constData(), &error);
    // The text is not used here; the call is made to free the error.
    takeMessage(error);
    if (!handle)
        return std::nullopt;
    return SvgDocument(handle);
}

bool SvgDocument::looksLikeSvg(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4096);
    if (head.startsWith("\x1f\x8b")) // compressed: only by name
        return path.endsWith(u".svgz"_s, Qt::CaseInsensitive);
    // Skips a UTF-8 byte order mark. An XML declaration or a comment may come before the `<svg`
    // tag, as long as the tag appears within the 4096 bytes read.
    const QByteArray text = head.startsWith("\xef\xbb\xbf") ? head.mid(3) : head;
    return text.trimmed().startsWith('<') && text.contains("<svg");
}

bool SvgDocument::statesPixelSize() const {
    gdouble width = 0, height = 0;
    return svg().rsvg_handle_get_intrinsic_size_in_pixels(m_handle.get(), &width, &height) &&
           width > 0 && height > 0;
}

QSizeF SvgDocument::size() const {
    gdouble pixelWidth = 0, pixelHeight = 0;
    if (svg().rsvg_handle_get_intrinsic_size_in_pixels(m_handle.get(), &pixelWidth, &pixelHeight) &&
        pixelWidth > 0 && pixelHeight > 0)
        return {pixelWidth, pixelHeight};
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    svg().rsvg_handle_get_intrinsic_dimensions(m_handle.get(), &hasWidth, &width, &hasHeight,
                                               &height, &hasViewBox, &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0)
        return {viewBox.width, viewBox.height};
    // Last resort: lay the drawing out in a 100 × 100 viewport and measure its ink from the
    // origin. Ink that starts at x = 10 and is 50 wide gives a width of 60, so the left margin is
    // kept.
    const RsvgRectangle viewport{0, 0, 100, 100};
    RsvgRectangle ink{}, logical{};
    if (svg().rsvg_handle_get_geometry_for_layer(m_handle.get(), nullptr, &viewport, &ink, &logical,
                                                 nullptr))
        return {ink.x + ink.width, ink.y + ink.height};
    return {};
}

std::variant<QImage, QString> SvgDocument::render(const QSizeF& target, bool opaque) const {
    const int width = int(target.width());
    const int height = int(target.height());
    if (width <= 0 || height <= 0)
        return QCoreApplication::translate("SvgDocument",
                                           "The SVG document has no size to render at");
    // The same ceiling as for decoded images: a document that asks for a gigantic canvas is
    // refused instead of exhausting memory.
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    // Four bytes a pixel, counted in 64 bits so that the product cannot overflow an int. With a
    // limit of 256 MB, 8192 × 8192 just fits and one more column is refused; a limit of 0 switches
    // the check off.
    if (limitBytes > 0 && qint64(width) * height * 4 > limitBytes)
        return QCoreApplication::translate(
                   "SvgDocument", "The SVG document is too large to render (%1 × %2 pixels)")
            .arg(width)
            .arg(height);

    std::unique_ptr<cairo_surface_t, CairoRelease> surface(
        svg().cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (svg().cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return QString::fromUtf8(
            svg().cairo_status_to_string(svg().cairo_surface_status(surface.get())));
    {
        std::unique_ptr<cairo_t, CairoRelease> context(svg().cairo_create(surface.get()));
        if (opaque) {
            // A new surface is fully transparent, so the white has to be laid down before the
            // document is drawn over it.
            svg().cairo_set_source_rgb(context.get(), 1, 1, 1);
            svg().cairo_paint(context.get());
        }
        const RsvgRectangle viewport{0, 0, double(width), double(height)};
        GError* error = nullptr;
        if (!svg().rsvg_handle_render_document(m_handle.get(), context.get(), &viewport, &error))
            return takeMessage(error);
    }
    svg().cairo_surface_flush(surface.get());
    // The QImage only borrows the surface's memory, which is freed on return, hence copy().
    // Cairo's ARGB32 is premultiplied and in native byte order, just like this Qt format.
    return QImage(svg().cairo_image_surface_get_data(surface.get()), width, height,
                  svg().cairo_image_surface_get_stride(surface.get()),
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}
