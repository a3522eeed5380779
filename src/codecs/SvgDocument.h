#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

struct _RsvgHandle;

// An SVG file parsed and rasterised with librsvg. Every SVG Ovalith reads goes through here
// rather than through Qt's SVG image plugin, which needs a running desktop session as soon as
// a drawing contains text; librsvg renders text headless.
class SvgDocument {
public:
    // Nothing when the file is not an SVG drawing librsvg can parse.
    static std::optional<SvgDocument> open(const QString& path);

    // Whether the file's content is an SVG drawing (plain or gzip-compressed), whatever its
    // name; judged from its first bytes.
    static bool looksLikeSvg(const QString& path);

    // The size the drawing states in pixels; without one, its viewBox, or else the extent of
    // what it draws. Empty when none of these gives a size.
    QSizeF size() const;
    // Whether the drawing states its own size in absolute units.
    bool statesPixelSize() const;

    // The drawing at the given size (each side truncated toward zero), premultiplied ARGB;
    // painted over white when `opaque`. A message when it cannot be rendered.
    std::variant<QImage, QString> render(const QSizeF& target, bool opaque) const;

private:
    struct Release {
        void operator()(_RsvgHandle* handle) const;
    };
    explicit SvgDocument(_RsvgHandle* handle) : m_handle(handle, Release()) {}
    std::shared_ptr<_RsvgHandle> m_handle;
};
