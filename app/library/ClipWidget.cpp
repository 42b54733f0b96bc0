/*
 * Shows a clip frame by frame with one picture on screen and the following one fetched ahead, from
 * the decoder on a pool thread or from the kept pictures. Each step waits for the fetch, swaps the
 * pending picture in when its number is due and starts the next fetch. While a fetch runs, the
 * decoder and the pending picture, number included, belong to the pool thread, so waitPending must
 * come before they are touched.
 */
#include "ClipWidget.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

ClipWidget::ClipWidget(QWidget* parent) : QWidget(parent)
{
    m_decoding.setMaxThreadCount(1);
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ClipWidget::onTimer);
}

ClipWidget::~ClipWidget()
{
    // The task works on members through this, so it must end before they are destroyed.
    waitPending();
}

bool ClipWidget::openClip(const QString& path)
{
    pause();
    waitPending();
    m_replaying = false;
    m_kept.drop();
    if (!m_decoder.open(path))
        return false;
    m_clipSize = m_decoder.frameSize();
    m_frameRate = m_decoder.frameRate();
    m_length = m_decoder.frameCount();
    m_kept.start(m_clipSize, m_length);
    // Decoded on the calling thread, so that a clip without a usable first picture makes the open
    // fail.
    decodePending();
    if (!m_hasPending)
        return false;
    showPending();
    m_position = 0;
    fetchPending();
    update();
    return true;
}

void ClipWidget::showPending()
{
    const QSize before = m_shown.size();
    // The swap leaves the former picture in m_pending, which is what the format comparison below
    // relies on.
    std::swap(m_shown, m_pending);
    if (m_shown.size() != before || m_shown.format() != m_pending.format())
        updateOpaque();
    if (!m_replaying)
        m_kept.keep(m_shown, m_pendingNumber);
}

bool ClipWidget::startOver()
{
    if (!m_replaying)
        m_kept.finish();
    if (m_kept.isWhole()) {
        m_replaying = true;
        m_replayNext = 0;
        fetchPending();
        return m_hasPending;
    }
    // Dropping also ends keeping, so a clip that did not fit is decoded on later passes without
    // being collected again.
    m_kept.drop();
    if (!m_decoder.rewind())
        return false;
    decodePending();
    return m_hasPending;
}

void ClipWidget::decodePending()
{
    takeSlot();
    m_hasPending = m_decoder.next(m_pending, m_pendingNumber);
}

void ClipWidget::fetchPending()
{
    waitPending();
    if (m_replaying) {
        m_hasPending = m_replayNext < m_kept.count();
        if (m_hasPending) {
            m_pending = m_kept.picture(m_replayNext);
            m_pendingNumber = m_kept.number(m_replayNext);
            ++m_replayNext;
        }
        return;
    }
    // The slot must be taken before the task starts, as m_pending is the task's from then on.
    takeSlot();
    // The pool takes a copyable function and a promise can only be moved, hence the shared
    // pointer.
    auto decoded = std::make_shared<std::promise<bool>>();
    m_fetch = decoded->get_future();
    m_decoding.start([this, decoded] { decoded->set_value(m_decoder.next(m_pending, m_pendingNumber)); });
}

void ClipWidget::takeSlot()
{
    QImage slot = m_kept.nextSlot();
    if (!slot.isNull())
        m_pending = std::move(slot);
}

void ClipWidget::waitPending()
{
    // get leaves the future invalid, so a second call returns at once and m_hasPending keeps its
    // value.
    if (m_fetch.valid())
        m_hasPending = m_fetch.get();
}

void ClipWidget::attachTo(QWidget* host)
{
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = host;
    // setParent hides the widget, which is why show comes at the end.
    setParent(host);
    if (host)
        host->installEventFilter(this);
    fitToHost();
    show();
}

void ClipWidget::setPlacement(const QRect& rect)
{
    m_placement = rect;
    fitToHost();
}

void ClipWidget::fitToHost()
{
    if (!m_placement.isEmpty())
        setGeometry(m_placement);
    else if (m_host)
        setGeometry(m_host->rect());
    else
        resize(clipSize());
}

bool ClipWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        fitToHost();
    return QWidget::eventFilter(watched, event);
}

void ClipWidget::play(bool repeat)
{
    m_repeat = repeat;
    m_playing = true;
    m_ticks = 0;
    m_clock.start();
    m_timer.start(static_cast<int>(std::lround(1000.0 / frameRate())));
}

void ClipWidget::pause()
{
    m_playing = false;
    m_timer.stop();
}

void ClipWidget::onTimer()
{
    showNextFrame();
    // The step may have reached the end and paused; starting the timer again would undo that.
    if (!m_playing)
        return;
    // Each frame is due at its place on a schedule kept from the start of
    // play; after a long stall (a blocked program) the schedule starts over
    // instead of racing through the frames missed.
    const double frameMs = 1000.0 / frameRate();
    ++m_ticks;
    // At 15 frames per second, after the first tick the next frame is due at 2 * 66.67 = 133.3 ms;
    // with 70 ms elapsed the wait is 63 ms. Measuring from the start keeps rounding errors from
    // adding up.
    double wait = static_cast<double>(m_ticks + 1) * frameMs - static_cast<double>(m_clock.elapsed());
    if (wait < -250.0) {
        m_clock.start();
        m_ticks = 0;
        wait = frameMs;
    }
    m_timer.start(std::max(0, static_cast<int>(std::lround(wait))));
}

void ClipWidget::showNextFrame()
{
    waitPending();
    const int64_t next = m_position + 1;
    // A pending picture numbered 5 while frame 3 is next stays pending for frames 3 and 4 and is
    // shown at 5.
    if (m_hasPending && m_pendingNumber <= next) {
        showPending();
        m_position = next;
        fetchPending();
        update();
        return;
    }
    // Empty frames may follow the last picture: with 10 frames announced and the last picture at
    // 7, frames 8 and 9 hold it and the clip ends at 10. With no length known it ends right after
    // the last picture.
    if (!m_hasPending && (m_length <= 0 || next >= m_length)) {
        // The end of the clip.
        if (!m_repeat || !startOver()) {
            pause();
            return;
        }
        showPending();
        m_position = 0;
        fetchPending();
        update();
        return;
    }
    // A frame without a picture of its own: the picture stays.
    m_position = next;
}

QRect ClipWidget::pictureRect() const
{
    QSize size = m_shown.size();
    // A 640x480 picture in a 320x300 window becomes 320x240, painted 30 pixels down.
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void ClipWidget::updateOpaque()
{
    // The attribute promises Qt that every pixel gets painted, so it must be off when borders or
    // transparent parts remain.
    const bool covers = !m_shown.isNull() && !m_shown.hasAlphaChannel() && pictureRect() == rect();
    if (testAttribute(Qt::WA_OpaquePaintEvent) != covers)
        setAttribute(Qt::WA_OpaquePaintEvent, covers);
}

void ClipWidget::resizeEvent(QResizeEvent* event)
{
    updateOpaque();
    QWidget::resizeEvent(event);
}

void ClipWidget::paintEvent(QPaintEvent*)
{
    if (m_shown.isNull())
        return;
    QPainter painter(this);
    const QRect target = pictureRect();
    if (target.size() != m_shown.size())
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_shown);
}
