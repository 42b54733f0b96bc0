#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// One stretch of the library: the header of its data file, unscrambled.
// Text fields are fixed-width and blank-padded; readers trim them.
struct StretchRecord
{
    QString Path;            // full path of the data file
    QByteArray Title;        // 64 characters
    QByteArray Instructions; // 1024 characters
    int32_t Duration = 0;    // seconds; 0 marks an element without a stretch
    int16_t Number = 0;      // the n of KELVRAnn.dat
    bool Standing = false;
    int16_t PauseFrame1 = 0;
    int16_t PauseFrame2 = 0;
    int16_t PauseSeconds = 0;
    int16_t DefaultPauseSeconds = 0;
};

// The stretch table, indexes 1 to 99 (element 0 unused). Elements 1 to the
// number of files found hold the stretches in increasing order of number.
using StretchTable = std::array<StretchRecord, 100>;
