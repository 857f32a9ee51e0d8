#include "commandline.h"
#include "startup.h"

int main(int argc, char *argv[])
{
    // A command runs without a display: no window system is started for it.
    if (CommandLine::isCommand(argc, argv))
        return CommandLine::run(argc, argv);
    return Startup::run(argc, argv);
}
