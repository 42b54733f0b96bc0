#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <QTimer>

#include <cstdint>

struct SoundContext;
class QLabel;

// The message picture window: a picture without border or title, shown
// for a while or, for a bird picture, as long as its song plays. A click
// on the picture stops the song and closes the window.
class frmName : public QDialog
{
    Q_OBJECT
public:
    // messageImageSeconds: how long a picture stays when above 0 (the
    // designed 4 seconds otherwise).
    frmName(SoundContext& sound, int16_t messageImageSeconds, QWidget* parent = nullptr);

    QLabel* pictName = nullptr;
    QTimer tmrDone;

    // The song to play when the window opens; its length, when known,
    // becomes the time the window stays.
    void PlayBirdSong(const QString& sFile);
    // Loads the picture into pictName and sizes the window to it. A ".DAT"
    // hint picture is a bitmap whatever its name says. False when the file
    // holds no picture: pictName is then an empty picture of its designed
    // size, and so is the window.
    bool LoadPicture(const QString& path);

    // The designed size of pictName, which an empty picture keeps.
    static constexpr QSize kEmptyPictureSize{160, 120};

    void pictName_Click();
    void tmrDone_Timer();

    QString songPath() const { return m_songPath; }

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Escape or a close by the desktop: the song ends with the window.
    void reject() override;

private:
    void Form_Activate();

    SoundContext& m_sound;
    QString m_songPath;
    bool m_firstActivation = true;
};
