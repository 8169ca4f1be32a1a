#pragma once

#include <QtGlobal>

class QString;

// Qt's notes on stderr that give the user nothing to mend are left unsaid;
// every other message of Qt's goes where it would have gone. Installed first
// thing in main(), before any application object, for the whole run.
namespace qt_notes {

// Whether a message of Qt's (its type, category and text) is such a note.
bool Unactionable(QtMsgType type, const char* category, const QString& text);

void LeaveUnactionableUnsaid();

} // namespace qt_notes
