#pragma once
// Who opens what: every hook by which a menu item or a button of one window shows another window or
// previews a report, set in one place once every instance exists.

struct Program;

namespace program {

void wire(Program& p);

} // namespace program
