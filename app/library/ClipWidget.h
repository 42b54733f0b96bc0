#pragma once

#include "ClipDecoder.h"
#include "ClipFrameStore.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <future>

// The window of one clip: paints the picture of the frame on screen and,
// while playing, moves on one frame at the clip's own frame rate, starting
// again at frame 0 after the last one when it repeats. The frame on screen
// is the position it reports, so both always agree.
//
// The picture after the one on screen is decoded ahead on a thread of its
// own, so decoding never holds the interface up; only when it takes longer
// than a frame does the next move wait for it. The pictures of a short clip
// are kept after the first pass (see ClipFrameStore), so that it loops
// without decoding again.
class ClipWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit ClipWidget(QWidget* parent = nullptr);
    ~ClipWidget() override;

    // Opens the clip and shows its frame 0; false when it cannot be played.
    bool openClip(const QString& path);

    // Makes the widget a child of host, covering it (or placed at the
    // rectangle of setPlacement), and shows it.
    void attachTo(QWidget* host);
    // An empty rectangle lets the widget cover its host.
    void setPlacement(const QRect& rect);

    void play(bool repeat);
    // Holds the frame on screen.
    void pause();
    bool isPlaying() const { return m_playing; }

    // The number of the frame on screen, counted from 0.
    int32_t position() const { return static_cast<int32_t>(m_position); }
    double frameRate() const { return m_frameRate; }
    QSize clipSize() const { return m_clipSize; }
    const QImage& frame() const { return m_shown; }
    // How many pictures of the clip were decoded so far.
    int64_t picturesDecoded() const { return m_decoder.picturesDecoded(); }
    // True once the loop plays the kept pictures instead of decoding.
    bool playsKeptPictures() const { return m_replaying; }

    // The play timer's tick: moves on by one frame. Public, so that a test
    // or a benchmark can step the clip without waiting.
    void showNextFrame();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTimer();
    // Starts decoding the next picture into m_pending on the decoding thread.
    void fetchPending();
    // Waits for that decoding (if any) to finish; afterwards the decoder and
    // m_pending belong to this thread again.
    void waitPending();
    // Lets the next picture be decoded into the memory set aside for the
    // kept pictures, when there is such memory.
    void takeSlot();
    // Decodes the next picture into m_pending at once.
    void decodePending();
    // Puts the pending picture on screen, keeping it when the clip is kept.
    void showPending();
    // Starts the next pass of the loop at frame 0; false when it cannot.
    bool startOver();
    void fitToHost();
    // Where the picture is painted: at its own size in the middle, scaled
    // down to fit when the window is smaller.
    QRect pictureRect() const;
    // A picture that covers the whole window is all there is to paint: the
    // windows beneath it are then not painted again for every frame.
    void updateOpaque();

    ClipDecoder m_decoder;
    QSize m_clipSize;
    double m_frameRate = 15.0;
    QImage m_shown;            // the picture on screen
    QImage m_pending;          // the next picture, decoded ahead
    std::future<bool> m_fetch; // the decoding of m_pending under way
    int64_t m_pendingNumber = 0;
    bool m_hasPending = false; // false once the decoder reached the end
    ClipFrameStore m_kept;     // the pictures of the first pass
    bool m_replaying = false;  // the pictures come from m_kept, not the decoder
    size_t m_replayNext = 0;   // index in m_kept of the picture after m_pending
    int64_t m_position = 0;
    int64_t m_length = -1; // frames announced by the clip, -1 unknown
    bool m_repeat = false;
    bool m_playing = false;

    QTimer m_timer;
    QElapsedTimer m_clock; // time since play, so the rate does not drift
    int64_t m_ticks = 0;

    QRect m_placement;
    QPointer<QWidget> m_host;

    // The decoding thread, kept between pictures rather than started for
    // each; last, so that it ends before the decoder and the pictures go.
    QThreadPool m_decoding;
};
