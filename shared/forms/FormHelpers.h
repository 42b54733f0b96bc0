#pragma once

#include <QString>

#include <cstdint>

class QAbstractButton;

// True when a check box is ticked or greyed, or an option button is set.
bool IsChecked(const QAbstractButton* control);

// Reads the width and height of a Windows bitmap from its information
// header. False (and the sizes untouched) when the file cannot be opened or
// does not begin with "BM". A top-down bitmap has a negative height.
bool ReadBitmapSize(const QString& path, int32_t& width, int32_t& height);

struct ScreenCapabilities
{
    int widthPixels = 0;
    int heightPixels = 0;
    int bitsPerPixel = 8;
    int planes = 1;
};

// The display's size and colour depth; 8 bits per pixel and 1 plane when
// there is no display.
ScreenCapabilities ScreenCaps();
