#pragma once

#include "SettingsContext.h"

#include <QByteArray>

// KELVARA.DAT: a distributor's fixed 64-byte records, each scrambled with
// Encrypt2 under the data password; the first 43 are cached under the
// settings key as the values "StretchInfo" 0..42.

inline constexpr int kStretchInfoRecordSize = 64;
inline constexpr int kMaxDistributionRecords = 64;
inline constexpr int kCachedStretchInfoRecords = 43; // "StretchInfo" 0..42

// Reads KELVARA.DAT of the program folder into StretchInfo(0..) and gives
// the number of records read: the file length divided by 64, at most 64,
// fewer when a read fails. 0 when the file cannot be opened or is no
// regular file.
int LoadDistributionData(SettingsContext& context);

// The records held by the bytes of such a file, unscrambled into
// StretchInfo(0..); gives their number (whole records, at most 64).
int ReadDistributionRecords(const QByteArray& bytes, Settings& settings);

// Applies the records to the settings: message display times (records 31
// and 36), the distributor's interval and stretch count (records 13 and
// 22, only when count covers them), the voice and music switches (35, 37)
// and the minimum interval (42).
void ApplyDistributionData(SettingsContext& context, int count);

// A record as the registry caches it: padded with spaces (or cut) to 64
// bytes and scrambled. And back.
QByteArray ScrambledStretchInfo(const QByteArray& record);
QByteArray UnscrambledStretchInfo(const QByteArray& stored);
