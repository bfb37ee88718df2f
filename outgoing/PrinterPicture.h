#pragma once
// The picture of the outgoing page's "Печать" button: a printer, 16 x 16, with its own greyed state
// that the disabled button shows.

#include <QIcon>

namespace pictures {

QIcon printer();

} // namespace pictures
