/*
 * Finds the next position in the message order whose picture is on disk. The folders are listed
 * anew on each call, and the numbers in the order index that sorted list, so an added or removed
 * file can shift which picture a number means. Nothing is stored here; the caller receives the
 * position.
 */
#include "AdvanceImage.h"

#include "MessageFiles.h"
#include "MessageImages.h"
#include "ProgramFolder.h"
#include "qpro32.h"

#include <QStringList>

#include <algorithm>

namespace {

bool messageFileExists(const QString& programFolder, const QString& birdSongsDirectory,
                       const QStringList& names, int imageNumber)
{
    // Image numbers start at 1, the list at 0.
    if (imageNumber < 1 || imageNumber > names.size())
        return false;
    const QString& name = names.at(imageNumber - 1);
    return Exist(InFolder(IsJpgName(name) ? birdSongsDirectory : programFolder, name));
}

} // namespace

int16_t AdvanceImage(const QString& programFolder, const QString& birdSongsDirectory,
                     std::span<const int16_t> splashSequence, int16_t splashSequenceCount,
                     int16_t currentImageSeq)
{
    QStringList names;
    ListMessageImages(programFolder, birdSongsDirectory, names);
    // A count beyond the stored order cannot name more positions than it has.
    const int count = std::min<int>(splashSequenceCount, static_cast<int>(splashSequence.size()) - 1);
    // This also keeps zero out of the remainders below.
    if (count <= 0)
        return currentImageSeq;
    const bool inOrder = currentImageSeq >= 1 && currentImageSeq <= count;
    const int first = inOrder ? currentImageSeq % count + 1 : 1;
    for (int tried = 0; tried < count; ++tried) {
        // With count 5 and current position 3, first is 4 and the positions tried are 4, 5, 1, 2,
        // 3.
        const int position = (first - 1 + tried) % count + 1;
        if (messageFileExists(programFolder, birdSongsDirectory, names, splashSequence[position]))
            return static_cast<int16_t>(position);
    }
    return currentImageSeq;
}
