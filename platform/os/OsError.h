#pragma once
// An operating-system call that failed where the caller cannot go on: the message names the file and the
// system's reason.

#include "Error.h"

class OsError : public Error {
public:
    using Error::Error;
};
