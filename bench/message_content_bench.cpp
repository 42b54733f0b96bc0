// Times the making of the bundled message content, one item at a time:
// every hint picture, every bird's picture and preview, every bird's song
// composed and synthesised. The build makes all of it on each clean build,
// so these figures are the cost it adds.
//
// usage: message_content_bench

#include "BirdLook.h"
#include "BirdPicture.h"
#include "BirdSongs.h"
#include "HintDrawings.h"
#include "HintPicture.h"
#include "SongSynth.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QElapsedTimer total;
    total.start();

    const HintPictureLayout layout;
    double hintsMs = 0;
    for (const QByteArray& id : HintDrawingIds()) {
        QElapsedTimer t;
        t.start();
        QString error;
        const auto picture =
            MakeHintPicture(id, QStringLiteral("A hint"),
                            QStringLiteral("A sentence of about the usual length, long enough "
                                           "to take two lines of the panel."),
                            layout, &error);
        const double ms = t.nsecsElapsed() / 1e6;
        hintsMs += ms;
        std::printf("hint  %-14s %7.1f ms%s\n", id.constData(), ms, picture ? "" : "  (refused)");
    }

    double birdsMs = 0, songsMs = 0, songSeconds = 0;
    for (const QByteArray& id : BirdSpecies()) {
        QElapsedTimer t;
        t.start();
        const QImage picture =
            MakeBirdPicture(id, *LookOf(id), QStringLiteral("Name"), QStringLiteral("Latin"));
        [[maybe_unused]] const QImage preview = MakeBirdPreview(picture);
        const double drawMs = t.nsecsElapsed() / 1e6;
        t.restart();
        const std::vector<float> song = SongSynth::render(ComposeSong(id, 1));
        const double songMs = t.nsecsElapsed() / 1e6;
        const double seconds = static_cast<double>(song.size()) / SongSynth::kSampleRate;
        birdsMs += drawMs;
        songsMs += songMs;
        songSeconds += seconds;
        std::printf(
            "bird  %-14s %7.1f ms picture and preview, %7.1f ms for %.1f s of song (%.0fx real time)\n",
            id.constData(), drawMs, songMs, seconds, seconds * 1000 / songMs);
    }
    std::printf("hints %.0f ms, bird pictures %.0f ms, songs %.0f ms for %.0f s of sound; all %.0f ms\n",
                hintsMs, birdsMs, songsMs, songSeconds, total.nsecsElapsed() / 1e6);
    return 0;
}
