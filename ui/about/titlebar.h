#pragma once

// A title bar drawn by the box itself, for a desktop that draws none around
// it (a Wayland compositor without server-side decorations, while Qt's own
// client-side ones are unavailable): the caption, and a close box at the
// right; dragging the bar moves the window.

#include <QWidget>

class QAbstractButton;

class TTitleBar : public QWidget {
    Q_OBJECT

public:
    // Its height in the window's pixels.
    static constexpr int kHeight = 20;

    // Sits along the top of the window it is made for, as wide as it.
    explicit TTitleBar(QWidget* window);

    QAbstractButton* closeBox() const { return close_; }

signals:
    // The close box was clicked.
    void closeClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QAbstractButton* close_;
};
