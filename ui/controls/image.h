#pragma once

#include "ui/controls/pictures.h"

#include <QSize>
#include <QString>
#include <QWidget>

// TImage: a picture drawn unscaled at its top-left corner, sharp at any
// density.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Picture READ picture WRITE setPicture)

public:
    explicit TImage(QWidget* parent = nullptr);

    QString picture() const { return picture_.path(); }
    void setPicture(const QString& resource);
    QSize pictureSize() const { return picture_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DensityPicture picture_;
};
