#pragma once

#include <cstdint>

// The family of the operating system, as codes of the Windows versions the
// program tells apart. Not a Windows system here: always 0, and since 0 is
// never kept the question is simply asked again at the next call.
int16_t OsFamily();
// True only for the NT line of Windows (codes 4, 5 and 6).
bool IsNtFamily();
// Whether a family code of OsFamily() stands for the NT line.
bool IsNtFamilyCode(int16_t family);
