#pragma once
// The pictures of the journal pages' tool bar buttons: 16 x 16, each with its own greyed state that a
// disabled button shows.

#include <QIcon>

namespace pictures {

QIcon leftArrow();  // a blue arrow pointing left
QIcon rightArrow(); // a blue arrow pointing right
QIcon table();      // a grid of cells under a red title strip

} // namespace pictures
