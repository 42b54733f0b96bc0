#include "PlatformInfo.h"

int16_t OsFamily()
{
    return 0;
}

bool IsNtFamily()
{
    const int16_t family = OsFamily();
    return family == 4 || family == 5 || family == 6;
}
