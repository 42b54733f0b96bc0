/*
 * Hands out small integer ids for clip widgets and passes each command on to the widget its id
 * names. Opening makes a hidden widget and files it under a fresh id; the other commands look the
 * id up first and fail when it is unknown or its widget is gone. The map holds guarded pointers,
 * so an entry can outlive its widget until the id is closed or comes round again.
 */
#include "ClipDeviceFfmpeg.h"

#include "ClipWidget.h"

ClipDeviceFfmpeg::~ClipDeviceFfmpeg()
{
    // Widgets that a host has adopted as children are deleted here too; one already gone has left
    // a null pointer, which delete ignores.
    for (auto& [id, clip] : m_clips)
        delete clip.data();
}

int16_t ClipDeviceFfmpeg::nextId()
{
    // Ids are not used again soon, so a command to a closed device never
    // reaches the one opened after it.
    for (;;) {
        // 32767 is followed by 1, so 0 stays free to mean a failed open.
        m_lastId = m_lastId >= 32767 ? 1 : static_cast<int16_t>(m_lastId + 1);
        const auto found = m_clips.find(m_lastId);
        if (found == m_clips.end())
            return m_lastId;
        if (!found->second) {
            m_clips.erase(found);
            return m_lastId;
        }
    }
}

ClipWidget* ClipDeviceFfmpeg::clipWidget(int16_t id) const
{
    const auto found = m_clips.find(id);
    return found == m_clips.end() ? nullptr : found->second.data();
}

int16_t ClipDeviceFfmpeg::open(const QString& path, QWidget* parent)
{
    auto* clip = new ClipWidget(parent);
    clip->hide();
    if (!clip->openClip(path)) {
        delete clip;
        return 0;
    }
    const int16_t id = nextId();
    m_clips[id] = clip;
    return id;
}

bool ClipDeviceFfmpeg::window(int16_t id, QWidget* host)
{
    ClipWidget* clip = clipWidget(id);
    if (!clip || !host)
        return false;
    clip->attachTo(host);
    return true;
}

bool ClipDeviceFfmpeg::put(int16_t id, const QRect& rect)
{
    ClipWidget* clip = clipWidget(id);
    if (!clip)
        return false;
    clip->setPlacement(rect);
    return true;
}

bool ClipDeviceFfmpeg::play(int16_t id, bool repeat)
{
    ClipWidget* clip = clipWidget(id);
    if (!clip)
        return false;
    clip->play(repeat);
    return true;
}

bool ClipDeviceFfmpeg::pause(int16_t id)
{
    ClipWidget* clip = clipWidget(id);
    if (!clip)
        return false;
    clip->pause();
    return true;
}

bool ClipDeviceFfmpeg::stop(int16_t id)
{
    return pause(id);
}

bool ClipDeviceFfmpeg::close(int16_t id)
{
    const auto found = m_clips.find(id);
    if (found == m_clips.end())
        return false;
    ClipWidget* clip = found->second.data();
    // The entry goes before the widget, so nothing that runs during the deletion can find the id.
    m_clips.erase(found);
    if (!clip)
        return false;
    delete clip;
    return true;
}

std::optional<int32_t> ClipDeviceFfmpeg::position(int16_t id)
{
    const ClipWidget* clip = clipWidget(id);
    if (!clip)
        return std::nullopt;
    return clip->position();
}
