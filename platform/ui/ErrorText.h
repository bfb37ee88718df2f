#pragma once
// The text of an error as the error boxes show it.

#include <QString>
#include <exception>

namespace ui {

// The message an exception carries, whichever layer raised it.
QString errorMessage(const std::exception& error);
// A short name of the kind of error, for the start-up box.
QString errorKind(const std::exception& error);
// The message with a full stop added when its last character sorts after ".".
QString withFullStop(const QString& message);

} // namespace ui
