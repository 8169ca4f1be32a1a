#pragma once

// The program's two windows for one test, made as the start-up makes them
// and destroyed at the end of the scope with every name that points at
// them, whatever the test did in between. Widget tests only (they link the
// start-up).

#include "app/startup.h"
#include "ui/about/About.h"
#include "ui/converter/Unit2.h"

#include <QApplication>

namespace test_windows {

class ProgramWindows {
public:
    ProgramWindows()
    {
        // Each test starts with no window of an earlier one left.
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<const TVarnikform*>(window) != nullptr ||
                qobject_cast<const TAboutBox*>(window) != nullptr)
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

} // namespace test_windows
