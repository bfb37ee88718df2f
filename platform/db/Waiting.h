#pragma once
// Waiting for another copy of the program that holds a table file: how long one statement may wait
// before it is refused as busy, how waiting copies take turns, and the hook through which the window kit
// shows the clerk that the program is waiting (this layer knows no windows).

#include <chrono>
#include <functional>

struct sqlite3;

namespace waiting {

// Called once a statement has waited longer than a moment, on the thread that waits.
void setHook(std::function<void()> began);
// How long a wait goes unseen before the hook is called.
inline constexpr std::chrono::milliseconds moment{300};
// For a wait the table files' engine does not see (a statement on the database server that has not
// answered within the moment): calls the hook.
void tell();
// The longest one statement waits before it fails as busy; the trials and tests shorten or lengthen it.
void setLimit(int milliseconds);
int limit();
// The statements of the connection wait in this way.
void install(sqlite3* db);

} // namespace waiting
