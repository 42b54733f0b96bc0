#pragma once

// Window positions and sizes are designed in twips (1/1440 inch); one
// logical pixel is 15 twips here.
inline constexpr int kTwipsPerPixel = 15;

inline constexpr int PixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

// Rounded to the nearest pixel, halves away from zero.
inline constexpr int TwipsToPixels(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
