#include "app/commandline.h"
#include "app/display.h"
#include "app/qtnotes.h"
#include "app/startup.h"
#include "app/translations.h"
#include "core/temperature.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

QApplication makeApplication(int& argc, char** argv)
{
    const display::FatalMessageExits guard;
    return QApplication(argc, argv);
}

// A probe for the tests: the 80 bits of one conversion as the running
// program computes it, once Qt has loaded what the session asked for (its
// plugins among them), written in hexadecimal on stdout.
int probeConversion()
{
    const conversion::Extended value = conversion::CelsiusToFahrenheit(-184.225);
    unsigned char bytes[sizeof value] = {};
    std::memcpy(bytes, &value, sizeof value);
    char text[32] = {};
    for (int i = 0; i < 10; ++i)
        std::snprintf(text + 2 * i, 3, "%02x", bytes[9 - i]);
    std::fputs(text, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // The arithmetic's precision, before anything else runs.
    conversion::HoldExtendedPrecision();
    qt_notes::LeaveUnactionableUnsaid();
    if (const std::optional<int> status = command_line::ExitStatusIfAnswered(argc, argv))
        return *status;
    display::Choice choice = display::Choose(argc, argv);
    if (choice.status)
        return *choice.status;
    int count = static_cast<int>(choice.arguments.size()) - 1;
    startup::PreparePlatform(count, choice.arguments.data());
    QApplication application = makeApplication(count, choice.arguments.data());
    if (qEnvironmentVariableIsSet("OSTRA_PROBE_CONVERSION"))
        return probeConversion();
    translations::Load(application);
    startup::SetUpApplication(application);
    startup::CreateWindows();
    return startup::Run(application);
}
