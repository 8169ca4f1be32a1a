#include "ui/controls/pictures.h"

#include <QFileInfo>
#include <QImageReader>

QImage ReadPicture(const QString& path)
{
    // The format the name gives is the only one tried: without it Qt would
    // load every image format plugin to ask whether it knows the file.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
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
