#pragma once
// Cutting a text to a field's size in characters without breaking a character: a surrogate pair, or a
// letter with the combining marks that follow it, is kept whole or left out whole.

#include <QString>

namespace textcut {

// The number of characters (Unicode code points) of a text.
qsizetype characters(const QString& text);
// The longest beginning of the text of at most `size` characters that ends between two characters as
// the reader sees them.
QString toCharacters(const QString& text, qsizetype size);

} // namespace textcut
