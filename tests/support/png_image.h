#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace orvo::testing {

// A picture of one colour, as the bytes of a PNG file: a cover to serve.
inline QByteArray pngImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace orvo::testing
