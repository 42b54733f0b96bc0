/*
 * Advances the message order and shows pictures in a modal window, for birds together with their
 * song. Both showing functions call PlayBirdSong before LoadPicture and centre the window just
 * before exec() blocks. A picture that fails to load is logged, and only for a hint does that keep
 * the window from opening.
 */
#include "MessagePicture.h"

#include "AdvanceImage.h"
#include "FormPlacement.h"
#include "MessageFiles.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "frmName.h"

#include <QGuiApplication>

namespace {

// The busy pointer for the lifetime of the object.
class BusyPointer
{
public:
    // Override cursors form a stack, so this needs exactly one restore, which the destructor gives
    // on every way out of the scope.
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the pointer a second time for a single set.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

void showCentred(frmName& window)
{
    CenterForm(&window);
    window.exec();
}

} // namespace

void AdvanceImage(Settings& settings, const QString& programFolder)
{
    // It needs a name: an unnamed temporary would restore the pointer at once, before the search.
    const BusyPointer busy;
    // The search is done by the overload with five arguments; only the position in memory changes
    // here.
    settings.CurrentImageSeq =
        AdvanceImage(programFolder, settings.BirdSongsDirectory, settings.SplashSequence,
                     settings.SplashSequenceCount, settings.CurrentImageSeq);
}

void ShowMessageImage(const Settings& settings, const QString& programFolder, SoundContext& sound,
                      const QString& messageImageFile, int16_t messageImageSeconds, QWidget* parent)
{
    if (!settings.ShowMessages || settings.SplashSequenceCount <= 0 || messageImageFile.isEmpty())
        return;
    frmName window(sound, messageImageSeconds, parent);
    if (IsJpgName(messageImageFile)) {
        const QString picture = InFolder(settings.BirdSongsDirectory, messageImageFile);
        window.PlayBirdSong(SoundFileFor(picture));
        // A bird whose picture cannot be shown still sings, in an empty box.
        if (!window.LoadPicture(picture))
            qWarning("kelvara: the picture %s cannot be shown", qUtf8Printable(picture));
    } else {
        const QString picture = InFolder(programFolder, messageImageFile);
        // An empty borderless window would only stand in the way for its time.
        if (!window.LoadPicture(picture)) {
            qWarning("kelvara: the message picture %s cannot be shown", qUtf8Printable(picture));
            return;
        }
    }
    showCentred(window);
}

void ShowBirdWindow(SoundContext& sound, const QString& song, int16_t messageImageSeconds, QWidget* parent)
{
    frmName window(sound, messageImageSeconds, parent);
    window.PlayBirdSong(song);
    // The picture's path is derived from the song, the reverse of ShowMessageImage.
    if (!window.LoadPicture(PictureFileFor(song)))
        qWarning("kelvara: the picture of %s cannot be shown", qUtf8Printable(song));
    showCentred(window);
}
