#pragma once
// The one error the table reader throws: a message in Russian naming the file and the place that is damaged.

#include "Error.h"

namespace paradox {

class ParadoxError : public Error {
public:
    using Error::Error;
};

// Throws "Файл «name»: what." — every damage report of the reader has this shape.
[[noreturn]] void fail(const QString& fileName, const QString& what);

} // namespace paradox
