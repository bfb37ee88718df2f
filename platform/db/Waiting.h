#pragma once
// Waiting for another copy of the program that holds a table file: how long one statement may wait
// before it is refused as busy, how waiting copies take turns, and the hook through which the window kit
// shows the clerk that the program is waiting (this layer knows no windows).

#include <functional>

struct sqlite3;

namespace waiting {

// Called once a statement has waited longer than a moment, on the thread that waits.
void setHook(std::function<void()> began);
// The longest one statement waits before it fails as busy; the trials and tests shorten or lengthen it.
void setLimit(int milliseconds);
int limit();
// The statements of the connection wait in this way.
void install(sqlite3* db);

} // namespace waiting
