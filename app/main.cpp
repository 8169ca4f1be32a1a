#include "app/commandline.h"
#include "app/startup.h"
#include "app/translations.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (const std::optional<int> status = command_line::Answer(argc, argv))
        return *status;
    QApplication application(argc, argv);
    translations::Load(application);
    startup::SetUpApplication(application);
    startup::CreateWindows();
    return startup::Run(application);
}
