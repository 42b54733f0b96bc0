#include "StretchSequence.h"

#include "ClipExtraction.h"
#include "Settings.h"
#include "qpro32.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>

namespace {

// Shows the hourglass pointer while the walk searches and copies.
class WaitCursor
{
public:
    WaitCursor() : m_active(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_active)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_active;
};

} // namespace

QString NextStretch(LibraryContext& context, int step, int16_t& index)
{
    Settings& settings = context.settings;
    PlaybackState& playback = context.playback;
    index = 0;

    if (step > 0 && playback.PromptShown) {
        playback.PromptShown = false;
        return {};
    }
    // A count beyond the array, or a step of another size, would let the
    // walk run off the sequence or never come back to where it started.
    const int count = std::min<int>(settings.SequenceCount, static_cast<int>(settings.Sequence.size()) - 1);
    if (count <= 0 || step == 0)
        return {};
    step = step > 0 ? 1 : -1;
    const int onDisk =
        std::clamp<int>(settings.NumStretchesOnDisk, 0, static_cast<int>(context.Stretches.size()) - 1);

    WaitCursor waitCursor;
    // A position outside the sequence (it was shortened) walks from its end.
    int start = settings.CurrentSeq;
    if (start < 1 || start > count)
        start = step > 0 ? count : 1;
    int pos = start;
    for (int visited = 0; visited < count; ++visited) {
        pos += step;
        if (pos > count)
            pos = 1;
        else if (pos < 1)
            pos = count;
        if (pos == start && pos == playback.CurrentStretch)
            break;
        for (int i = 1; i <= onDisk; ++i) {
            const StretchRecord& stretch = context.Stretches[i];
            if (stretch.Number != settings.Sequence[pos] || !Exist(stretch.Path.trimmed()))
                continue;
            if (!settings.ShowStanding && stretch.Standing)
                continue;
            // A clip that cannot be copied out is passed over like a
            // vanished file, so the position does not move onto it.
            const QString clip = ExtractClip(stretch.Path.trimmed());
            if (clip.isEmpty())
                continue;
            index = static_cast<int16_t>(i);
            settings.CurrentSeq = static_cast<int16_t>(pos);
            if (context.saveSettings)
                context.saveSettings();
            return clip;
        }
        if (pos == start)
            break;
    }
    return {};
}
