#pragma once

#include "AnimationContext.h"

#include <QString>

#include <cstdint>

struct StretchRecord;

// Showing one stretch in the main window: its title, its instructions, its
// clip playing in a loop in picAni, the stand-up or sit-down prompt before
// it and its voice instruction.

// Shows the stretch of table index `index` (1..99) with the clip file
// `clip`. The same stretch again only restarts StretchStartTime; a clip
// file that does not exist leaves the screen unchanged. Waits through the
// stand-up or sit-down prompt when the posture changes.
void ShowStretch(AnimationContext& ctx, int index, const QString& clip);

// The timed prompt to stand up (standing) or sit down, in place of the
// clip, for StandingSeconds (none when that is 0 or less, or above 60). The
// window's events run meanwhile; the prompt ends early when PromptShown is
// cleared (the Next button) or the break ends.
void ShowStandingPrompt(AnimationContext& ctx, bool standing);

// Tells the user that no stretch is selected; both buttons are disabled.
void ShowSelectPrompt(AnimationContext& ctx);

// Opens the clip in picAni; a clip that cannot be opened changes nothing.
void OpenAnimation(AnimationContext& ctx, const QString& path);
// Shows picAni and plays the clip in a loop (reopening a closed one), with
// the voice again when one belongs to the stretch.
void PlayAnimation(AnimationContext& ctx);
void PauseAnimation(AnimationContext& ctx);
// Plays on in a loop from the frame where the clip stands.
void ResumeAnimation(AnimationContext& ctx);
// Stops and closes the clip.
void StopAnimation(AnimationContext& ctx);
// Closes the clip and hides picAni.
void CloseAnimation(AnimationContext& ctx);
// The frame of the clip on screen; 0 when there is no answer.
int32_t AnimationPosition(AnimationContext& ctx);
// No stretch on show: CurrentStretch = 0 and the clip closed.
void ResetCurrentStretch(AnimationContext& ctx);
// A new break starts sitting.
void ResetStandingState(AnimationContext& ctx);

// The voice instruction file of a stretch: its data file's path with the
// last three characters replaced by "wav" (KELVRA05.dat → KELVRA05.wav).
QString VoiceFileFor(const StretchRecord& stretch);
