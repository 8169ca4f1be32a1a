#pragma once

// The stored pictures the controls show: read by the format their file name
// gives, and drawn from their double-density version where there is one.

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// A stored picture, read by the format its file name gives (a null image
// when it cannot be read). A resource stored uncompressed as a bitmap of
// 32-bit words, rows top to bottom, is not decoded: the image shows the
// resource's bytes where they lie. One stored uncompressed as a bitmap of 4
// or 8 bits a pixel (a palette of up to 16 or 256 colours) is read by
// ImageOfPaletteBitmap, without Qt's reader.
QImage ReadPicture(const QString& path);

// The image a bitmap of 32-bit words with its rows top to bottom holds, over
// `bytes` themselves (a copy when they are not aligned for words); a null
// image for any other bytes, or a bitmap that does not fit in `size`.
QImage ImageOfWordBitmap(const uchar* bytes, qint64 size);

// The image (32-bit words) an uncompressed bitmap of 4 or 8 bits a pixel
// holds, its colours taken from its palette (as many entries as its header
// says, or 16 or 256 when it says 0), rows in either order; a null image for
// any other bytes, a palette of more colours than the bits can index, or a
// bitmap that does not fit in `size`.
QImage ImageOfPaletteBitmap(const uchar* bytes, qint64 size);

// Frame `frame` of the `frames` side by side in `picture`, with the key
// colour (the picture's bottom-left pixel) made transparent.
QPixmap KeyedFrame(const QImage& picture, int frame, int frames);

// A stored picture, with its version drawn for twice the pixel density
// ("name@2x.ext") where there is one; both show at the same logical size.
class DensityPicture {
public:
    void load(const QString& resource);
    QString path() const { return path_; }
    QSize size() const { return normal().size(); }
    const QPixmap& forRatio(qreal devicePixelRatio);

private:
    const QPixmap& normal() const;

    QString path_;
    mutable QPixmap normal_;
    QPixmap doubled_;
    mutable bool triedNormal_ = false;
    bool triedDoubled_ = false;
};

// The same picture drawn for twice the pixel density: "name@2x.ext".
QString DoubleDensityPath(const QString& path);
