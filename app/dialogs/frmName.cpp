/*
 * Shows one picture in a frameless window that closes by timer, click or rejection, and can play a
 * song meanwhile. PlayBirdSong and LoadPicture prepare the window and belong before it is shown,
 * because its first activation starts both the timer and the song. A click or a rejection also
 * ends the song, while the timer running out just closes the window.
 */
#include "frmName.h"

#include "MediaLength.h"
#include "RegularFile.h"
#include "SoundPlayback.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

frmName::frmName(SoundContext& sound, int16_t messageImageSeconds, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_sound(sound)
{
    setObjectName(QStringLiteral("frmName"));
    setModal(true);
    pictName = new QLabel(this);
    pictName->setObjectName(QStringLiteral("pictName"));
    pictName->move(0, 0);
    pictName->setFixedSize(kEmptyPictureSize);
    setFixedSize(kEmptyPictureSize);

    tmrDone.setObjectName(QStringLiteral("tmrDone"));
    tmrDone.setInterval(4000);
    // Seconds become milliseconds, 5 giving 5000. Even the largest int16_t, 32767, gives 32767000,
    // which fits an int.
    if (messageImageSeconds > 0)
        tmrDone.setInterval(messageImageSeconds * 1000);
    connect(&tmrDone, &QTimer::timeout, this, &frmName::tmrDone_Timer);
}

void frmName::PlayBirdSong(const QString& sFile)
{
    m_songPath = sFile;
    // The timer takes the whole song, however long: no limit of the timer
    // cuts a long song short.
    const int32_t length = GetMediaLength(m_sound, sFile);
    // With no known length the interval from the constructor stays, so the window still closes by
    // itself.
    if (length > 0)
        tmrDone.setInterval(length);
}

bool frmName::LoadPicture(const QString& path)
{
    QPixmap picture;
    const bool bitmap = path.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive);
    // Read as a regular file only: a FIFO in the folder would hold the
    // interface for ever.
    constexpr qint64 kMaxPictureFile = 64 * 1024 * 1024;
    const std::optional<QByteArray> bytes = ReadRegularFile(path, kMaxPictureFile);
    // A file that was not read and one that does not decode end the same way. Without a forced
    // format Qt recognises the type from the content.
    if (!bytes || !picture.loadFromData(*bytes, bitmap ? "BMP" : nullptr)) {
        // The box stays where a picture would be, framed so that it can be
        // seen and clicked.
        pictName->clear();
        pictName->setFrameShape(QFrame::Box);
        pictName->setFixedSize(kEmptyPictureSize);
        setFixedSize(kEmptyPictureSize);
        return false;
    }
    // Takes away the frame that an earlier failed load may have left.
    pictName->setFrameShape(QFrame::NoFrame);
    pictName->setPixmap(picture);
    pictName->setFixedSize(picture.size());
    setFixedSize(picture.size());
    return true;
}

bool frmName::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

void frmName::Form_Activate()
{
    // The window is activated again whenever it regains the focus; without this flag the song and
    // the timer would start over.
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    tmrDone.start();
    if (!m_songPath.isEmpty())
        PlaySoundFile(m_sound, m_songPath, false);
}

void frmName::mouseReleaseEvent(QMouseEvent* event)
{
    // The event position and the geometry of a direct child are both in window coordinates, so
    // they compare without mapping.
    if (event->button() == Qt::LeftButton && pictName->geometry().contains(event->position().toPoint()))
        pictName_Click();
    else
        QDialog::mouseReleaseEvent(event);
}

void frmName::pictName_Click()
{
    tmrDone.stop();
    StopSound(m_sound);
    accept();
}

void frmName::tmrDone_Timer()
{
    // A QTimer repeats unless told otherwise, so it is stopped before the window closes.
    tmrDone.stop();
    accept();
}

void frmName::reject()
{
    tmrDone.stop();
    // Without a song of its own the window leaves the sound alone when it is rejected.
    if (!m_songPath.isEmpty())
        StopSound(m_sound);
    QDialog::reject();
}
