/*
 * Success means a non-null image: ok() tests just that, so of() turns a null image into a failure
 * with a message.
 */
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QString>

// A decoded picture, or why there is none.
struct PictureResult {
    QImage image;
    QString error;

    static PictureResult of(QImage image) {
        if (image.isNull())
            return failure(QCoreApplication::translate("PictureResult", "Unable to load file"));
        return {std::move(image), {}};
    }
    static PictureResult failure(QString error) { return {{}, std::move(error)}; }
    bool ok() const { return !image.isNull(); }
};
