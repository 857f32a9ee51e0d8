#pragma once

namespace Startup {

// The name the program goes by: the application name (settings, standard
// folders) and the title of its message boxes.
inline constexpr char ProgramName[] = "Tetrahand";

// The application-wide settings the program runs with: its name, its icon,
// the desktop entry its windows belong to, and that only the main window
// ends it. No display name is set: the platform would append it to every
// title bar, and the windows' titles are exact texts of their own.
void configureApplication();

// Whether the window system can be reached: a display named in the
// environment, or a platform chosen there. Without one Qt would abort.
bool hasDisplay();

// The whole program: the application object, the settings above, the Qt
// toolkit handed to the application object, its open event showing the main
// window, and the event loop. Returns the exit code. The program's main() is only this
// call, so whatever measures the start-up measures the program's own.
int run(int &argc, char **argv);

}
