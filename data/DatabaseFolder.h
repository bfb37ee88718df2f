#pragma once
// The fixed place of the database folder, for the program and its tools alike; the program reads no
// setting that could move it.

#include <QString>

namespace program {

QString databaseFolder(); // $HOME/Tavrix/base, c:\Tavrix\base on Windows

} // namespace program
