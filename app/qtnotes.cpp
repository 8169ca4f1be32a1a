#include "app/qtnotes.h"

#include <QLatin1StringView>
#include <QString>

#include <cstring>

namespace qt_notes {

namespace {

// Qt's message handler is a plain function: the handler it replaced (Qt's
// own, or a test's) has to live where the function can reach it.
QtMessageHandler replaced = nullptr;

void filtered(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (Unactionable(type, context.category, message))
        return;
    if (replaced != nullptr)
        replaced(type, context, message);
}

} // namespace

bool Unactionable(QtMsgType type, const char* category, const QString& text)
{
    if (type != QtWarningMsg)
        return false;
    const bool defaultCategory = category == nullptr || std::strcmp(category, "default") == 0;
    // Qt works in UTF-8: where the locale's character encoding is another
    // (the C locale of a session that sets none), Qt 6.8 and later switch
    // the character type to UTF-8 by themselves and say so at every start.
    // The switch is what the program needs. The other form of the note, that
    // no UTF-8 locale could be had, is not this one and is said.
    if (defaultCategory && text.startsWith(QLatin1StringView("Detected locale \"")) &&
        text.contains(QLatin1StringView("Qt depends on a UTF-8 locale, and has switched to")))
        return true;
    // The accessibility bus of newer desktops asks every application where
    // its own bus is; Qt 6.11's bridge does not answer that question and
    // says so, while screen readers go on reading the windows as before.
    if (text.startsWith(QLatin1StringView("AtSpiAdaptor::applicationInterface does not implement")))
        return true;
    // Mutter tells a window's keyboard focus it has left a surface that is
    // already gone (the About box's, once it has closed); Qt 6.8's text
    // input notes that, though nothing is amiss.
    if (category != nullptr && std::strcmp(category, "qt.qpa.wayland.textinput") == 0 &&
        text.contains(QLatin1StringView("Got leave event for surface 0x0")))
        return true;
    return false;
}

void LeaveUnactionableUnsaid()
{
    replaced = qInstallMessageHandler(filtered);
}

} // namespace qt_notes
