#include "app/commandline.h"
#include "app/display.h"
#include "app/startup.h"
#include "app/translations.h"
#include "core/temperature.h"

#include <QApplication>

namespace {

QApplication makeApplication(int& argc, char** argv)
{
    const display::FatalEndsStart guard;
    return QApplication(argc, argv);
}

} // namespace

int main(int argc, char* argv[])
{
    // The arithmetic's precision, before anything else runs.
    conversion::HoldExtendedPrecision();
    if (const std::optional<int> status = command_line::Answer(argc, argv))
        return *status;
    display::Choice choice = display::Choose(argc, argv);
    if (choice.status)
        return *choice.status;
    int count = static_cast<int>(choice.arguments.size()) - 1;
    startup::PreparePlatform(count, choice.arguments.data());
    QApplication application = makeApplication(count, choice.arguments.data());
    translations::Load(application);
    startup::SetUpApplication(application);
    startup::CreateWindows();
    return startup::Run(application);
}
