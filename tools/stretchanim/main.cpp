/*
 * Turns the description of a stretch into a clip, a preview bitmap, a printed list of frames, or
 * several of these in one run. The description is parsed into poses, Motion works out the timing
 * from them, and FigurePainter draws single frames on request. Nothing is drawn or written until
 * the description has parsed and its length and pauses have passed. The preview is saved before
 * the clip is begun, so it stays on disk when the clip fails. Exit code 2 means wrong arguments, 1
 * an unreadable or refused description or a failed write.
 */
#include "ClipWriter.h"
#include "FigurePainter.h"
#include "Motion.h"
#include "StretchDescription.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <cstdio>

namespace {

int usage()
{
    std::fputs(
        "usage: stretchanim DESCRIPTION [--clip OUT.avi] [--preview OUT.bmp] [--ffmpeg PATH] [--print]\n"
        "  draws the clip and the preview bitmap of a stretch from its description;\n"
        "  --print lists the frames of the loop, its holds and the preview frame\n",
        stderr);
    return 2;
}

// Returns the exit code so that main can refuse in one statement. The message is an argument of
// the format, not the format itself, so a percent sign in a path prints as it is.
int refuse(const QString& message)
{
    std::fprintf(stderr, "stretchanim: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString input, clip, preview, ffmpeg = QStringLiteral("ffmpeg");
    bool print = false;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--print")) {
            print = true;
        } else if (arg == QLatin1String("--clip") || arg == QLatin1String("--preview") ||
                   arg == QLatin1String("--ffmpeg")) {
            // An option at the end of the line has no value to take. Otherwise the conditional
            // below picks the variable that receives the next argument, so of a repeated option
            // the last value counts.
            if (args.isEmpty())
                return usage();
            (arg == QLatin1String("--clip")      ? clip
             : arg == QLatin1String("--preview") ? preview
                                                 : ffmpeg) = args.takeFirst();
        } else if (!arg.startsWith(QLatin1Char('-')) && input.isEmpty()) {
            input = arg;
        } else {
            return usage();
        }
    }
    if (input.isEmpty() || (clip.isEmpty() && preview.isEmpty() && !print))
        return usage();

    QFile file(input);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("cannot read %1: %2").arg(input, file.errorString()));
    QString error;
    const auto description = ParseStretchDescription(file.readAll(), &error);
    if (!description)
        return refuse(QStringLiteral("%1: %2").arg(input, error));
    const Motion motion(*description);
    // A loop of 32767 frames still passes, one of 32768 is refused.
    if (motion.frameCount() > 32767)
        return refuse(QStringLiteral("%1: the loop is too long").arg(input));
    error = motion.checkPauseFrames(description->pause1, description->pause2);
    if (!error.isEmpty())
        return refuse(QStringLiteral("%1: %2").arg(input, error));

    if (print) {
        std::printf("frames %d at %d fps\n", motion.frameCount(), motion.fps());
        // hold.key is an index into the poses, whose line number leads back to the place in the
        // description.
        for (const Motion::Hold& hold : motion.holds())
            std::printf("pose on line %d: frames %d-%d%s\n",
                        description->poses[static_cast<std::size_t>(hold.key)].line, hold.first, hold.last,
                        hold.pause ? " (pause)" : "");
        std::printf("preview frame %d\n", motion.previewFrame());
    }

    const FigurePainter painter(*description, motion);
    if (!preview.isEmpty()) {
        // RGB888 has no alpha channel, so the bitmap is saved without one.
        if (!painter.frame(motion.previewFrame()).convertToFormat(QImage::Format_RGB888).save(preview, "BMP"))
            return refuse(QStringLiteral("cannot write %1").arg(preview));
    }
    if (!clip.isEmpty()) {
        ClipWriter writer(ffmpeg, clip, QSize(320, 240), motion.fps());
        if (!writer.open(&error))
            return refuse(error);
        for (int frame = 0; frame < motion.frameCount(); ++frame) {
            if (!writer.write(painter.frame(frame), &error))
                return refuse(error);
        }
        // The clip counts as made only once finish() succeeds, even if every frame was accepted.
        if (!writer.finish(&error))
            return refuse(error);
    }
    return 0;
}
