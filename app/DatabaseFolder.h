#pragma once
// The fixed place of the database folder; the program reads no setting that could move it.

#include <QString>

namespace program {

QString databaseFolder(); // $HOME/Tavrix/base, c:\Tavrix\base on Windows

} // namespace program
