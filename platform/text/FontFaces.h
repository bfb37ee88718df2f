#pragma once
// The faces the windows and printed forms name, mapped to metric-compatible fonts with Cyrillic
// ("Arial" and "MS Sans Serif" to Liberation Sans, "Times New Roman" to Liberation Serif), so that
// layouts measured here hold on every machine.

namespace fontfaces {

// Safe to call any number of times, after the application object exists.
void installSubstitutions();

} // namespace fontfaces
