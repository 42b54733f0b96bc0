#pragma once

#include "SoundContext.h"

#include <QString>

#include <cstdint>

// The playing time of a media file in milliseconds; 0 when it cannot be
// told. Opens a device of its own under the alias "MediaFile" and closes it
// again; the current sound is not touched.
int32_t GetMediaLength(SoundContext& sound, const QString& path);
