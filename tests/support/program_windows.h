#pragma once

// The program's two windows for one test, made as the start-up makes them
// and destroyed at the end of the scope with every name that points at
// them, whatever the test did in between; and where the converter window's
// stored form says it opens. Widget tests only (they link the start-up).

#include "app/startup.h"
#include "ui/about/About.h"
#include "ui/converter/Unit2.h"

#include <QFile>
#include <QPoint>
#include <QXmlStreamReader>

namespace test_windows {

class ProgramWindows {
public:
    ProgramWindows() { startup::CreateWindows(); }
    ~ProgramWindows() { destroy(); }
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TVarnikform* converter() const { return Varnikform; }
    TAboutBox* aboutBox() const { return AboutBox; }

    // Both windows made anew, as a new run of the program would have them.
    void remake()
    {
        destroy();
        startup::CreateWindows();
    }

private:
    static void destroy()
    {
        delete Varnikform; // and the About box, its child, with it
        Varnikform = nullptr;
        AboutBox = nullptr;
    }
};

// The converter window's place as its stored form gives it (its Left and Top
// properties), read from the form file itself.
inline QPoint StoredPlace()
{
    QFile file(QStringLiteral(OSTRA_SOURCE_DIR "/ui/converter/Unit2.ui"));
    if (!file.open(QIODevice::ReadOnly))
        return {-1, -1};
    QXmlStreamReader xml(&file);
    QPoint place(-1, -1);
    int depth = 0;
    QString property;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            // The top widget's own properties sit at depth 3: ui, widget, property.
            if (depth == 3 && xml.name() == QLatin1String("property"))
                property = xml.attributes().value(QLatin1String("name")).toString();
            else if (depth == 4 && xml.name() == QLatin1String("number")) {
                const int value = xml.readElementText().toInt();
                --depth;
                if (property == QLatin1String("Left"))
                    place.setX(value);
                else if (property == QLatin1String("Top"))
                    place.setY(value);
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return place;
}

} // namespace test_windows
