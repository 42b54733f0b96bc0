/*
 * Runs one drawing command, hint or bird, per invocation. main collects the options into a map and
 * hands it to drawHint or drawBird, which check the options they need, load the entry file through
 * readEntries, pick the entry by id, draw and save. The first failure ends the run, and the
 * returned number becomes the exit status: 0 for success, 1 for a refused job, 2 for a wrong
 * command line.
 */
#include "BirdLook.h"
#include "BirdPicture.h"
#include "EntryFile.h"
#include "HintDrawings.h"
#include "HintPicture.h"
#include "PictureFiles.h"

#include <QFile>
#include <QGuiApplication>
#include <QMap>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: messageart hint --texts HINTS.txt --drawing ID --output SPLASHnn.DAT\n"
               "       messageart bird --list BIRDS.txt --bird ID --picture NAME.jpg --preview NAME.bmp\n"
               "  draws a hint picture (a Windows bitmap) from its entry in the texts,\n"
               "  or the picture and preview bitmap of a bird from its entry in the list;\n"
               "  a hint entry of a translation may give \"labels = a | b | c\", the words\n"
               "  written inside its drawing\n",
               stderr);
    return 2;
}

int refuse(const QString& message)
{
    std::fprintf(stderr, "messageart: %s\n", qPrintable(message));
    return 1;
}

std::optional<QList<ContentEntry>> readEntries(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const auto entries = ParseContentEntries(file.readAll(), error);
    // Puts the path in front of the parser's message. The error pointer must not be null, as it is
    // used here without a check.
    if (!entries)
        *error = QStringLiteral("%1: %2").arg(path, *error);
    return entries;
}

int drawHint(const QMap<QString, QString>& options)
{
    const QString texts = options.value(QStringLiteral("--texts"));
    const QByteArray id = options.value(QStringLiteral("--drawing")).toUtf8();
    const QString output = options.value(QStringLiteral("--output"));
    if (texts.isEmpty() || id.isEmpty() || output.isEmpty())
        return usage();
    QString error;
    const auto entries = readEntries(texts, &error);
    if (!entries)
        return refuse(error);
    const ContentEntry* entry = FindEntry(*entries, id);
    if (!entry)
        return refuse(QStringLiteral("%1 has no entry [%2]").arg(texts, QString::fromUtf8(id)));
    // "labels = every 20 min | 20 ft / 6 m away | for 20 s": the drawing's own
    // words, for a translation.
    QStringList labels;
    // After trimming, "a | b" yields "a" and "b". Only parts without a single character are
    // skipped: "a||c" gives two labels, while "a | | c" gives three with an empty one in the
    // middle, which keeps c in third place.
    for (const QString& label : entry->values.value("labels").split(QLatin1Char('|'), Qt::SkipEmptyParts))
        labels << label.trimmed();
    const auto picture = MakeHintPicture(id, entry->values.value("title"), entry->values.value("text"),
                                         HintPictureLayout(), &error, labels);
    if (!picture)
        return refuse(QStringLiteral("[%1]: %2").arg(QString::fromUtf8(id), error));
    if (!SavePicture(*picture, output, "BMP", &error))
        return refuse(error);
    return 0;
}

int drawBird(const QMap<QString, QString>& options)
{
    const QString list = options.value(QStringLiteral("--list"));
    const QByteArray id = options.value(QStringLiteral("--bird")).toUtf8();
    const QString picturePath = options.value(QStringLiteral("--picture"));
    const QString previewPath = options.value(QStringLiteral("--preview"));
    // One output is enough; leaving out either the picture or the preview path skips that file.
    if (list.isEmpty() || id.isEmpty() || (picturePath.isEmpty() && previewPath.isEmpty()))
        return usage();
    QString error;
    const auto entries = readEntries(list, &error);
    if (!entries)
        return refuse(error);
    const ContentEntry* entry = FindEntry(*entries, id);
    if (!entry)
        return refuse(QStringLiteral("%1 has no entry [%2]").arg(list, QString::fromUtf8(id)));
    // The list supplies the names but the look comes from LookOf, so a bird needs both an entry
    // and a look to be drawn.
    const auto look = LookOf(id);
    if (!look)
        return refuse(QStringLiteral("there is no drawing of the bird \"%1\"").arg(QString::fromUtf8(id)));
    const QString name = entry->values.value("name");
    if (name.isEmpty())
        return refuse(QStringLiteral("[%1] has no name").arg(QString::fromUtf8(id)));
    const QImage picture = MakeBirdPicture(id, *look, name, entry->values.value("latin"));
    if (!picturePath.isEmpty() && !SavePicture(picture, picturePath, "JPEG", &error, 90))
        return refuse(error);
    // The preview is made from the image in memory, not from the saved JPEG. If this save fails,
    // the picture has already been written.
    if (!previewPath.isEmpty() && !SavePicture(MakeBirdPreview(picture), previewPath, "BMP", &error))
        return refuse(error);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Drawing text needs a font database but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks the platform while this object is constructed, so the variable has to be set before
    // it. A value already in the environment is kept.
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    QMap<QString, QString> options;
    while (!args.isEmpty()) {
        const QString key = args.takeFirst();
        // Options come strictly in pairs, and a repeated key is refused rather than overwritten.
        // The value is taken as it stands, even with leading dashes: "--bird --list" stores
        // "--list" under "--bird".
        if (!key.startsWith(QLatin1String("--")) || args.isEmpty() || options.contains(key))
            return usage();
        options.insert(key, args.takeFirst());
    }
    if (command == QLatin1String("hint"))
        return drawHint(options);
    if (command == QLatin1String("bird"))
        return drawBird(options);
    return usage();
}
