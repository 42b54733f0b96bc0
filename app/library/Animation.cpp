#include "Animation.h"

#include "Clock.h"
#include "SoundPlayback.h"
#include "qpro32.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QWidget>

#include <chrono>
#include <thread>

namespace {

// The prompts stand below three line breaks.
const QString kPromptLead = QStringLiteral("\r\n\r\n\r\n");

// A fixed-width field of the stretch file, without its trailing spaces, as
// the text it is in Windows-1252.
QString fieldText(const QByteArray& field)
{
    qsizetype end = field.size();
    while (end > 0 && field[end - 1] == ' ')
        --end;
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(field.left(end));
    return decoder.decode(field.left(end));
}

void deleteFileQuietly(const QString& path)
{
    QFile::remove(path);
}

void letEventsRun(AnimationContext& ctx)
{
    if (ctx.letEventsRun) {
        ctx.letEventsRun();
        return;
    }
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool voiceAllowed(const AnimationContext& ctx)
{
    return ctx.settings.VoiceInstruction && ctx.settings.Sound != 2;
}

} // namespace

QString VoiceFileFor(const StretchRecord& stretch)
{
    const QString path = stretch.Path.trimmed();
    return path.left(path.size() - 3) + QStringLiteral("wav");
}

void ShowStretch(AnimationContext& ctx, int index, const QString& clip)
{
    PlaybackState& state = ctx.state;
    state.StretchStartTime = PlatformTimer(ctx.clock);
    // An index outside the table has no stretch to show.
    if (index < 1 || index >= static_cast<int>(ctx.Stretches.size()))
        return;
    if (index == state.CurrentStretch || !Exist(clip))
        return;

    const StretchRecord& stretch = ctx.Stretches[static_cast<size_t>(index)];
    state.CurrentStretch = static_cast<int16_t>(index);
    state.VoiceFile.clear();
    CloseAnimation(ctx);
    // The coming stretch names itself before any prompt to stand up or sit
    // down, so the prompt never stands beside the stretch that went before.
    ctx.view.setInfo(fieldText(stretch.Instructions));
    ctx.view.setTitle(fieldText(stretch.Title));
    if (stretch.Standing != state.LastStanding)
        ShowStandingPrompt(ctx, stretch.Standing);
    if (!ctx.view.IsInSession())
        return; // the break ended during the prompt

    OpenAnimation(ctx, clip);
    // Never the clip just opened, should the same file be shown again.
    if (!state.PreviousClipFile.isEmpty() && state.PreviousClipFile != clip && Exist(state.PreviousClipFile))
        deleteFileQuietly(state.PreviousClipFile);
    state.PreviousClipFile = clip;
    state.LastStanding = stretch.Standing;
    PlayAnimation(ctx);

    if (voiceAllowed(ctx)) {
        const QString voice = VoiceFileFor(stretch);
        if (Exist(voice)) {
            PlaySoundFile(ctx.sound, voice, false);
            state.VoiceFile = voice;
        } else {
            StopSound(ctx.sound);
        }
    }
}

void ShowStandingPrompt(AnimationContext& ctx, bool standing)
{
    const int seconds = ctx.settings.StandingSeconds;
    if (seconds <= 0 || seconds > 60)
        return;
    StretchView& view = ctx.view;
    view.setStandingText(kPromptLead + ctx.langText(standing ? "PleaseStand" : "PleaseSit"));
    view.setStandingVisible(true);
    view.picAni()->hide();
    view.setPrevEnabled(false);
    view.setNextEnabled(true);

    ctx.state.PromptShown = true;
    double start = PlatformTimer(ctx.clock) - 0.01;
    while (PlatformTimer(ctx.clock) - start <= seconds && ctx.state.PromptShown && view.IsInSession()) {
        letEventsRun(ctx);
        const double now = PlatformTimer(ctx.clock);
        if (now - start < 0)
            start = now - seconds; // midnight passed: the wait ends at the next check
    }

    view.setPrevEnabled(true);
    view.setStandingVisible(false);
    view.picAni()->show();
    view.Refresh();
    ctx.state.PromptShown = false;
}

void ShowSelectPrompt(AnimationContext& ctx)
{
    StretchView& view = ctx.view;
    view.setStandingText(kPromptLead + ctx.langText("ToSelectStretches"));
    view.setStandingVisible(true);
    view.picAni()->hide();
    view.setPrevEnabled(false);
    view.setNextEnabled(false);
}

void OpenAnimation(AnimationContext& ctx, const QString& path)
{
    QWidget* host = ctx.view.picAni();
    const int16_t id = ctx.clips.open(path, host->window());
    if (id == 0)
        return;
    ctx.state.AniClosed = false;
    ctx.state.AniFile = path;
    ctx.state.AniDeviceId = id;
    ctx.clips.window(id, host);
    ctx.clips.put(id, QRect());
    QCoreApplication::processEvents();
}

void PlayAnimation(AnimationContext& ctx)
{
    PlaybackState& state = ctx.state;
    if (state.PromptShown)
        return; // the prompt shows the clip when it ends
    // The clip takes the place of any notice that stood there, such as the
    // one that no stretches are selected.
    ctx.view.setStandingVisible(false);
    ctx.view.picAni()->show();
    if (state.AniClosed && !state.AniFile.isEmpty())
        OpenAnimation(ctx, state.AniFile);
    ctx.view.ClearHold();
    ctx.clips.play(state.AniDeviceId, true);
    QCoreApplication::processEvents();
    if (!state.VoiceFile.isEmpty() && voiceAllowed(ctx))
        PlaySoundFile(ctx.sound, state.VoiceFile, false);
}

void PauseAnimation(AnimationContext& ctx)
{
    if (ctx.state.AniDeviceId != 0)
        ctx.clips.pause(ctx.state.AniDeviceId);
}

void ResumeAnimation(AnimationContext& ctx)
{
    if (ctx.state.AniDeviceId != 0)
        ctx.clips.play(ctx.state.AniDeviceId, true);
}

int32_t AnimationPosition(AnimationContext& ctx)
{
    return ctx.clips.position(ctx.state.AniDeviceId).value_or(0);
}

void StopAnimation(AnimationContext& ctx)
{
    if (ctx.state.AniDeviceId != 0)
        ctx.clips.stop(ctx.state.AniDeviceId);
    CloseAnimation(ctx);
}

void CloseAnimation(AnimationContext& ctx)
{
    if (ctx.state.AniDeviceId != 0)
        ctx.clips.close(ctx.state.AniDeviceId);
    ctx.state.AniClosed = true;
    ctx.view.ClearHold();
    ctx.view.picAni()->hide();
    ctx.state.VoiceFile.clear();
}

void ResetCurrentStretch(AnimationContext& ctx)
{
    ctx.state.CurrentStretch = 0;
    CloseAnimation(ctx);
}

void ResetStandingState(AnimationContext& ctx)
{
    ctx.state.LastStanding = false;
}
