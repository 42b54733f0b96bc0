/*
 * Reports family code 0, which makes IsNtFamily() false here.
 */
#include "PlatformInfo.h"

int16_t OsFamily()
{
    return 0;
}

bool IsNtFamily()
{
    return IsNtFamilyCode(OsFamily());
}

bool IsNtFamilyCode(int16_t family)
{
    return family == 4 || family == 5 || family == 6;
}
