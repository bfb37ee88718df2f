#pragma once
// The error of reading or writing prepared pages: carries the message the user sees.

#include "Error.h"

namespace report {

class ReportFileError : public Error {
public:
    using Error::Error;
};

} // namespace report
