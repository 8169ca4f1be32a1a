// The yardstick for start-up: the least a Qt 6 program needs for the same
// window. A frameless window of the same size at the same place, shaped by
// a mask of the same bounds, with three line edits and no artwork, no
// resources and no settings.

#include "harness_facts.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegion>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(harness_facts::kConverter);
    window.setMask(QRegion(20, 2, 160, 326, QRegion::Ellipse));
    for (int i = 0; i < 3; ++i) {
        auto* field = new QLineEdit(&window);
        field->setGeometry(69, 70 + 40 * i, 93, 21);
    }
    window.show();
    return QApplication::exec();
}
