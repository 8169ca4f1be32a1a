#pragma once

// The program's two windows for one test, made as the start-up makes them
// and destroyed at the end of the scope with every name that points at
// them, whatever the test did in between; and where the converter window's
// stored form says it opens. Widget tests only (they link the start-up).

#include "app/startup.h"
#include "ui/about/About.h"
#include "ui/converter/Unit2.h"

#include <QApplication>
#include <QFile>
#include <QPoint>
#include <QSize>
#include <QXmlStreamReader>

namespace test_windows {

class ProgramWindows {
public:
    ProgramWindows()
    {
        // Each test starts with no window of an earlier one left.
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<const TVarnikform*>(window) != nullptr || qobject_cast<const TAboutBox*>(window) != nullptr)
                qFatal("a window of an earlier test is still there: %s", qPrintable(window->objectName()));
        }
        startup::CreateWindows();
    }
    ~ProgramWindows()
    {
        delete Varnikform; // and the About box, its child, with it
        Varnikform = nullptr;
        AboutBox = nullptr;
    }
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;
};

// What the converter window's stored form says of the window itself, read
// from the form file: its properties' numbers (Left, Top) and its size.
struct StoredForm {
    QPoint place{-1, -1};
    QSize size{-1, -1};
};

inline StoredForm ReadStoredForm()
{
    StoredForm form;
    QFile file(QStringLiteral(OSTRA_SOURCE_DIR "/ui/converter/Unit2.ui"));
    if (!file.open(QIODevice::ReadOnly))
        return form;
    QXmlStreamReader xml(&file);
    // The window's own properties sit at depth 3 (ui, widget, property).
    int depth = 0;
    QString property;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (depth == 3)
                property.clear(); // past the window's property, maybe into a control's
            --depth;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        ++depth;
        if (depth == 3 && xml.name() == QLatin1String("property")) {
            property = xml.attributes().value(QLatin1String("name")).toString();
        } else if (depth >= 4 && property == QLatin1String("geometry") &&
                   (xml.name() == QLatin1String("width") || xml.name() == QLatin1String("height"))) {
            const bool width = xml.name() == QLatin1String("width");
            const int value = xml.readElementText().toInt();
            --depth; // readElementText consumed the end element
            (width ? form.size.rwidth() : form.size.rheight()) = value;
        } else if (depth == 4 && xml.name() == QLatin1String("number")) {
            const int value = xml.readElementText().toInt();
            --depth;
            if (property == QLatin1String("Left"))
                form.place.setX(value);
            else if (property == QLatin1String("Top"))
                form.place.setY(value);
        }
    }
    return form;
}

// Where the converter window opens, and its size, as the form stores them.
inline QPoint StoredPlace()
{
    return ReadStoredForm().place;
}
inline QSize StoredSize()
{
    return ReadStoredForm().size;
}

} // namespace test_windows
