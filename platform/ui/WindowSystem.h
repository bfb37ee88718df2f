#pragma once
// What the platform's window system does for the program's windows.

namespace ui {

// A window manager (or the system) maximises, places and frames the windows. Not so on an X display
// without one, where a window asked to be maximised keeps its size unless the program gives it the
// screen itself.
bool windowManagerRuns();

} // namespace ui
