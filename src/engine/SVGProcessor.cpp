/*
 * Turns an SVG into an image file in three steps: librsvg parses the input, render draws it
 * through cairo into a QImage, and encode turns that into JPEG or PNG bytes in memory. The output
 * is written only after encoding has succeeded, so a failed render or encode leaves no file from
 * here. WebP and unchanged SVG results leave process before any drawing, but after the parse
 * check. The helpers return a variant whose QString side is an error message, which process checks
 * before it uses the other side.
 */
#include "engine/SVGProcessor.h"

#include "engine/ImageFileWriter.h"
#include "engine/ImageSizing.h"
#include "engine/WebPCoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

// GLib uses "signals" as a field name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <librsvg/rsvg.h>
#pragma pop_macro("signals")

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

struct GObjectRelease {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using Handle = std::unique_ptr<RsvgHandle, GObjectRelease>;

struct CairoRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};

// Copies the text before freeing the error that owns it, so it must be called once per error, and
// the pointer is dead afterwards. Null gives an empty message.
QString takeMessage(GError* error) {
    const QString message = error ? QString::fromUtf8(error->message) : QString();
    if (error)
        g_error_free(error);
    return message;
}

// The size a document has when it does not state one in absolute units: its viewBox, or
// else the extent of what it draws.
QSizeF documentSize(RsvgHandle* handle) {
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height,
                                         &hasViewBox, &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0)
        return {viewBox.width, viewBox.height};
    // The viewport is what percentage lengths are resolved against while the drawing is measured;
    // the null layer id below means the whole document.
    const RsvgRectangle viewport{0, 0, 100, 100};
    RsvgRectangle ink{}, logical{};
    // The ink's offset is added so that the size reaches from the origin to the far edge: ink at
    // (10, 20) measuring 50 × 30 gives 60 × 50. The bare width and height would cut off the right
    // and bottom.
    if (rsvg_handle_get_geometry_for_layer(handle, nullptr, &viewport, &ink, &logical, nullptr))
        return {ink.x + ink.width, ink.y + ink.height};
    // An empty QSizeF is -1 × -1, which render refuses as no size.
    return {};
}

// A document rendered into premultiplied ARGB, over white when the result cannot hold
// transparency.
std::variant<QImage, QString> render(RsvgHandle* handle, const QSizeF& target, bool opaque) {
    // Fractions are cut: 99.9 becomes 99, and anything below 1 becomes 0 and is refused.
    const int width = int(target.width());
    const int height = int(target.height());
    if (width <= 0 || height <= 0)
        return u"The SVG document has no size to render at"_s;
    // The same ceiling as for decoded images: a document that asks for a gigantic canvas is
    // refused instead of exhausting memory.
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    // Four bytes per pixel, widened to 64 bits before multiplying because a 50000 × 50000 canvas
    // would overflow an int. With a limit of 256 MB, 8192 × 8192 is exactly at the ceiling and
    // passes. A limit of 0 means no ceiling.
    if (limitBytes > 0 && qint64(width) * height * 4 > limitBytes)
        return u"The SVG document is too large to render (%1 × %2 pixels)"_s.arg(width).arg(height);

    std::unique_ptr<cairo_surface_t, CairoRelease> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return QString::fromUtf8(cairo_status_to_string(cairo_surface_status(surface.get())));
    {
        // The inner block ends the context, and with it the drawing, before the surface's pixels
        // are read.
        std::unique_ptr<cairo_t, CairoRelease> context(cairo_create(surface.get()));
        if (opaque) {
            // A new ARGB surface starts fully transparent, with zero in every channel; without the
            // white, those parts would turn black once the alpha is dropped.
            cairo_set_source_rgb(context.get(), 1, 1, 1);
            cairo_paint(context.get());
        }
        const RsvgRectangle viewport{0, 0, double(width), double(height)};
        GError* error = nullptr;
        if (!rsvg_handle_render_document(handle, context.get(), &viewport, &error))
            return takeMessage(error);
    }
    // Cairo may hold back drawing, so it has to be flushed before its memory is read directly.
    cairo_surface_flush(surface.get());
    // Cairo's ARGB32 has the same layout as Qt's premultiplied format, so the pixels need no
    // conversion. The QImage only borrows the surface's memory, which is freed on return; the copy
    // gives the caller pixels of its own.
    return QImage(cairo_image_surface_get_data(surface.get()), width, height,
                  cairo_image_surface_get_stride(surface.get()),
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

std::variant<QByteArray, QString> encode(const QImage& image, const char* format, int quality) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        return writer.errorString();
    return data;
}

} // namespace

std::optional<QString> SVGProcessor::process(const Job& job, ImageQuality quality,
                                             ImageFormat format, ImageDimension dimension) {
    const QString input = job.inputFileURL().toLocalFile();
    const QString output = job.outputFileURL().toLocalFile();

    GError* parseError = nullptr;
    Handle handle(rsvg_handle_new_from_file(QFile::encodeName(input).constData(), &parseError));
    if (!handle) {
        // Called only to free the parse error; the job gets the fixed message below.
        takeMessage(parseError);
        return u"Failed to initialize SVG"_s;
    }

    if (format == ImageFormat::webp) // the route choice sends these to the WebP encoder
        return WebPCoder::encode(input, output, quality, dimension);
    // The bytes are copied as they are, so quality and dimension have no effect here.
    if (format == ImageFormat::same) {
        QFile source(input);
        if (!source.open(QIODevice::ReadOnly))
            return source.errorString();
        const QByteArray data = source.readAll();
        // readAll returns whatever it got before a failure, so only this check tells a partial
        // read from a complete one.
        if (source.error() != QFileDevice::NoError)
            return source.errorString();
        return ImageFileWriter::write(output, data);
    }

    // The size the document states in pixels; without one, its own size.
    std::optional<QSizeF> target;
    gdouble pixelWidth = 0, pixelHeight = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &pixelWidth, &pixelHeight))
        target = ImageSizing::targetSize(QSize(int(pixelWidth), int(pixelHeight)), dimension);
    if (!target) {
        const double factor = sizeFactor(dimension);
        const QSizeF document = documentSize(handle.get());
        // With a viewBox of 200 × 100 and a factor of 0.5, the target is 100 × 50.
        target = QSizeF(document.width() * factor, document.height() * factor);
    }

    // A factor of 0.5 becomes 50 on Qt's scale of 0 to 100. PNG is lossless, so there the value
    // trades file size against time and leaves the pixels alone.
    const int qualityPercent = int(ImageSizing::qualityFactor(quality) * 100);
    const bool toJpeg = format == ImageFormat::jpg;
    auto rendered = render(handle.get(), *target, toJpeg);
    if (const auto* message = std::get_if<QString>(&rendered))
        return *message;
    const QImage& image = std::get<QImage>(rendered);

    if (toJpeg) {
        auto jpeg = encode(image.convertToFormat(QImage::Format_RGB888), "jpeg", qualityPercent);
        if (const auto* message = std::get_if<QString>(&jpeg))
            return *message;
        return ImageFileWriter::write(output, std::get<QByteArray>(jpeg));
    }

    // The copy made in render is null when its memory could not be allocated.
    if (image.isNull())
        return u"Failed to initialize PNG"_s;
    // PNG stores colours that are not multiplied by alpha, hence the plain ARGB32.
    auto png = encode(image.convertToFormat(QImage::Format_ARGB32), "png", qualityPercent);
    const auto* data = std::get_if<QByteArray>(&png);
    if (!data || data->isEmpty())
        return u"Failed to initialize PNG"_s;
    return ImageFileWriter::write(output, *data);
}
