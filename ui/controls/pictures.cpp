#include "ui/controls/pictures.h"

#include <QFileInfo>
#include <QImageReader>
#include <QResource>
#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <optional>

namespace {

std::uint32_t le32(const uchar* at)
{
    return qFromLittleEndian<std::uint32_t>(at);
}

// Bitmap file header (14 bytes) and BITMAPINFOHEADER (40 bytes).
constexpr qint64 kHeaders = 54;

struct BitmapHeader {
    std::uint32_t offset; // of the pixels
    std::int32_t width;
    std::int32_t height; // negative: rows top to bottom
    std::uint16_t bits;  // per pixel
    std::uint32_t used;  // colours in the palette, 0 for all
};

// The headers of an uncompressed one-plane bitmap; nothing when the bytes
// are no such bitmap.
std::optional<BitmapHeader> headerOf(const uchar* bytes, qint64 size)
{
    if (bytes == nullptr || size < kHeaders || bytes[0] != 'B' || bytes[1] != 'M' || le32(bytes + 14) != 40 ||
        qFromLittleEndian<std::uint16_t>(bytes + 26) != 1 || le32(bytes + 30) != 0)
        return std::nullopt;
    return BitmapHeader{le32(bytes + 10), static_cast<std::int32_t>(le32(bytes + 18)),
                        static_cast<std::int32_t>(le32(bytes + 22)), qFromLittleEndian<std::uint16_t>(bytes + 28),
                        le32(bytes + 46)};
}

} // namespace

QImage ImageOfWordBitmap(const uchar* bytes, qint64 size)
{
    const std::optional<BitmapHeader> header = headerOf(bytes, size);
    if (!header)
        return {};
    const auto [offset, width, height, bits, used] = *header;
    // Only the form stored for drawing as it lies: 32-bit words, rows top to
    // bottom (a negative height).
    if (bits != 32 || width <= 0 || width > 0x7FFF || height >= 0 || height < -0x7FFF || offset < kHeaders ||
        offset % 4 != 0)
        return {};
    const qint64 rows = -static_cast<qint64>(height);
    const qint64 stride = static_cast<qint64>(width) * 4;
    if (static_cast<qint64>(offset) + stride * rows > size)
        return {};
    const uchar* pixels = bytes + offset;
    // Drawn where it lies when its words are aligned; a copy otherwise.
    if (reinterpret_cast<std::uintptr_t>(pixels) % alignof(std::uint32_t) == 0)
        return QImage(pixels, width, static_cast<int>(rows), static_cast<qsizetype>(stride), QImage::Format_RGB32);
    QImage copy(width, static_cast<int>(rows), QImage::Format_RGB32);
    if (copy.isNull())
        return {};
    for (int row = 0; row < copy.height(); ++row)
        std::memcpy(copy.scanLine(row), pixels + row * stride, static_cast<std::size_t>(stride));
    return copy;
}

QImage ImageOfPaletteBitmap(const uchar* bytes, qint64 size)
{
    const std::optional<BitmapHeader> header = headerOf(bytes, size);
    if (!header)
        return {};
    const auto [offset, width, height, bits, used] = *header;
    if ((bits != 4 && bits != 8) || width <= 0 || width > 0x7FFF || height == 0 || height < -0x7FFF || height > 0x7FFF)
        return {};
    const std::uint32_t colours = used == 0 ? (1u << bits) : used;
    if (colours > (1u << bits) || offset < kHeaders + 4 * colours)
        return {};
    const qint64 rows = height < 0 ? -static_cast<qint64>(height) : height;
    // Rows are padded to whole 32-bit words.
    const qint64 stride = (static_cast<qint64>(width) * bits + 31) / 32 * 4;
    if (static_cast<qint64>(offset) + stride * rows > size)
        return {};
    QRgb palette[256] = {};
    for (std::uint32_t i = 0; i < colours; ++i) {
        const uchar* entry = bytes + kHeaders + 4 * i; // blue, green, red, unused
        palette[i] = qRgb(entry[2], entry[1], entry[0]);
    }
    QImage image(width, static_cast<int>(rows), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (qint64 row = 0; row < rows; ++row) {
        // Bottom to top unless the height is negative.
        const uchar* from = bytes + offset + stride * (height < 0 ? row : rows - 1 - row);
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(row)));
        for (std::int32_t x = 0; x < width; ++x) {
            const unsigned index = bits == 8 ? from[x] : (x % 2 == 0 ? from[x / 2] >> 4 : from[x / 2] & 0x0F);
            to[x] = palette[index];
        }
    }
    return image;
}

QImage ReadPicture(const QString& path)
{
    // A picture stored uncompressed as the words the window draws needs no
    // decoding: the image is the resource's own bytes.
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        const QImage words = ImageOfWordBitmap(resource.data(), resource.size());
        if (!words.isNull())
            return words;
        // A bitmap of 4 or 8 bits a pixel (the icon: 4 bits, 16 colours) is
        // read here: asking Qt's reader, even for one format, looks through
        // every image format plugin first.
        const QImage indexed = ImageOfPaletteBitmap(resource.data(), resource.size());
        if (!indexed.isNull())
            return indexed;
    }
    // The format the name gives is the only one tried: without it Qt would
    // load every image format plugin to ask whether it knows the file.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap KeyedFrame(const QImage& picture, int frame, int frames)
{
    const int width = picture.width() / frames;
    QImage image = picture.copy(frame * width, 0, width, picture.height()).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = picture.pixel(0, picture.height() - 1) | 0xff000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] | 0xff000000u) == key)
                line[x] = 0;
        }
    }
    return QPixmap::fromImage(image);
}

QString DoubleDensityPath(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return path + QStringLiteral("@2x");
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

void DensityPicture::load(const QString& resource)
{
    // Decoded when first painted: a window that is created but not shown
    // yet, or shown at double density only, decodes nothing it does not draw.
    path_ = resource;
    normal_ = QPixmap();
    doubled_ = QPixmap();
    triedNormal_ = false;
    triedDoubled_ = false;
}

const QPixmap& DensityPicture::forRatio(qreal devicePixelRatio)
{
    if (devicePixelRatio > 1.0 && !triedDoubled_) {
        triedDoubled_ = true;
        const QString doubledPath = DoubleDensityPath(path_);
        if (QFileInfo::exists(doubledPath)) {
            doubled_ = QPixmap::fromImage(ReadPicture(doubledPath));
            doubled_.setDevicePixelRatio(2.0);
        }
    }
    return devicePixelRatio > 1.0 && !doubled_.isNull() ? doubled_ : normal();
}

const QPixmap& DensityPicture::normal() const
{
    if (!triedNormal_) {
        triedNormal_ = true;
        normal_ = QPixmap::fromImage(ReadPicture(path_));
    }
    return normal_;
}
