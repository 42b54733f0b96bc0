// The entry point libFuzzer calls, for the one target this program is
// built for (KELVARA_FUZZ_TARGET names its function).

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return KELVARA_FUZZ_TARGET(data, size);
}
