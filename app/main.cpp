#include "commandline.h"
#include "startup.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    // A command runs without a display: no window system is started for it.
    if (CommandLine::isCommand(argc, argv))
        return CommandLine::run(argc, argv);
    if (!Startup::hasDisplay()) {
        std::fputs("tetrahand: no display was found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                   "the commands need none: tetrahand --help lists them.\n",
                   stderr);
        return 1;
    }
    return Startup::run(argc, argv);
}
