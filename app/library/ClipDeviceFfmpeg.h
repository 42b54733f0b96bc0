#pragma once

#include "ClipDevice.h"

#include <QPointer>

#include <map>

class ClipWidget;

// The clip player of this platform: each device is a ClipWidget that
// decodes its clip with the FFmpeg libraries and paints it.
class ClipDeviceFfmpeg final : public ClipDevice
{
public:
    ClipDeviceFfmpeg() = default;
    ~ClipDeviceFfmpeg() override;
    ClipDeviceFfmpeg(const ClipDeviceFfmpeg&) = delete;
    ClipDeviceFfmpeg& operator=(const ClipDeviceFfmpeg&) = delete;

    int16_t open(const QString& path, QWidget* parent) override;
    bool window(int16_t id, QWidget* host) override;
    bool put(int16_t id, const QRect& rect) override;
    bool play(int16_t id, bool repeat) override;
    bool pause(int16_t id) override;
    bool stop(int16_t id) override;
    bool close(int16_t id) override;
    std::optional<int32_t> position(int16_t id) override;

    // The window of an open device; nullptr when the id is not open.
    ClipWidget* clipWidget(int16_t id) const;

private:
    int16_t nextId();

    // A window deleted with its parent leaves a null pointer: that device
    // counts as closed.
    std::map<int16_t, QPointer<ClipWidget>> m_clips;
    int16_t m_lastId = 0;
};
