// libFuzzer entry: arbitrary bytes as a table and its memo file; the reader must end every input with
// records or with its own error, never a crash, a hang or a leak.
#include "ParadoxFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    paradoxfuzz::readInput(data, size);
    return 0;
}
