#pragma once
// Small generated pictures for tests: a flat colour with a red top-left quarter (which shows
// which way a picture was turned), encoded in a format, and JPEGs carrying an EXIF orientation.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QSize>

namespace testing_support {

inline QImage markedPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x3E5766));
    for (int y = 0; y < size.height() / 4; ++y)
        for (int x = 0; x < size.width() / 4; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// Empty when this Qt has no writer for the format.
inline QByteArray encodedPicture(QSize size, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(markedPicture(size)))
        return {};
    return bytes;
}

// A JPEG of the pixels as they are, with an EXIF segment saying how to turn them for showing
// (6: a quarter turn clockwise).
inline QByteArray jpegWithOrientation(QSize size, int orientation)
{
    const QByteArray jpeg = encodedPicture(size, "JPEG");
    QByteArray exif("\xFF\xE1\x00\x22" "Exif\0\0" "MM\x00\x2A\x00\x00\x00\x08"
                    "\x00\x01" "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x00\x00\x00"
                    "\x00\x00\x00\x00",
                    36);
    exif[29] = char(orientation); // the SHORT value, big-endian
    return jpeg.left(2) + exif + jpeg.mid(2);
}

} // namespace testing_support
