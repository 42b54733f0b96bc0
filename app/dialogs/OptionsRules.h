#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// What the options dialog makes of its controls, apart from the widgets:
// the captions of the half-hour boxes, the reading of its number fields,
// and how the settings map onto its option buttons.

// Boxes 0 to 47, one per half hour of the day.
inline constexpr int kHalfHourBoxes = 48;
// "Select 9am-5pm" checks the boxes from 9:00 am to 5:00 pm, both included.
inline constexpr int kWorkdayFirstBox = 18;
inline constexpr int kWorkdayLastBox = 34;
// The number fields hold three characters; the arrows never go above these.
inline constexpr int kFieldCharacters = 3;
inline constexpr int kIntervalUpper = 999;
inline constexpr int kNumStretchesLower = 1;
inline constexpr int kNumStretchesUpper = 99;

// The caption of half-hour box i: "12:00am", "9:30am", "1:00pm" on the
// 12-hour clock, "00:00", "09:30", "13:00" on the 24-hour clock.
QString HalfHourCaption(int box, bool is24HourTime);

// The value a number field stands for: the number its text begins with
// (decimals and an exponent included, 0 when it begins with none), rounded
// to a whole number with halves to even, and held within 0 to 999, the
// numbers three digits can write, so that "1e9" never overflows a setting.
int16_t FieldValue(QStringView text);

// A text that reads as a negative number; the field replaces it by "1".
bool ReadsNegative(QStringView text);

// The lowest interval the arrows step down to: the minimum the
// distribution sets when it is 1 or more, otherwise 1.
int IntervalLowerBound(int16_t minimumInterval);

// OK refuses an interval text that reads below a minimum of 1 or more.
bool IntervalBelowMinimum(QStringView text, int16_t minimumInterval);

// One press of an arrow (step +1 up, -1 down) on a field's text: the new
// value, or nothing when the value already stands at the bound the arrow
// moves towards (or beyond it).
std::optional<int> ArrowStep(QStringView text, int step, int lower, int upper);

// The three sound options and the three ways a due break shows itself.
enum class SoundChoice
{
    None,    // no sounds during stretches (Sound 0)
    Between, // a sound between stretches (Sound 1)
    During,  // music during stretches (Sound 2)
};
SoundChoice SoundChoiceOf(int16_t sound);
int16_t SoundOf(SoundChoice choice);

enum class StretchNowChoice
{
    Center,     // StretchNowPos 1
    LowerRight, // StretchNowPos 2
    Balloon,    // StretchNowPos 6
};
StretchNowChoice StretchNowChoiceOf(int16_t stretchNowPos);
int16_t StretchNowPosOf(StretchNowChoice choice);
