/*
 * Maps an alert name, in any case and with or without its prefix, to candidate sounds of the
 * desktop theme and returns the first one installed.
 */
#include "DesktopSounds.h"

#include <QStandardPaths>
#include <QStringList>

QString DesktopSoundFile(const QString& name)
{
    QString key = name.trimmed().toLower();
    // "SystemHand" becomes "hand". "SystemDefault" stays whole, since "default" alone matches none
    // of the names below.
    if (key.startsWith(QLatin1String("system")) && key != QLatin1String("systemdefault"))
        key = key.mid(6);

    // The theme's nearest counterparts, best first.
    QStringList themeNames;
    if (key == QLatin1String("asterisk") || key == QLatin1String("question"))
        themeNames = {QStringLiteral("dialog-information"), QStringLiteral("dialog-warning")};
    else if (key == QLatin1String("exclamation"))
        themeNames = {QStringLiteral("dialog-warning")};
    else if (key == QLatin1String("hand"))
        themeNames = {QStringLiteral("dialog-error"), QStringLiteral("dialog-warning")};
    else if (key == QLatin1String("systemdefault") || key == QLatin1String(".default"))
        themeNames = {QStringLiteral("bell"), QStringLiteral("dialog-warning")};
    else
        return {};

    // All three extensions of one name are tried before the next name, so a dialog-error.wav wins
    // over a dialog-warning.oga.
    for (const QString& themeName : themeNames) {
        for (const char* extension : {".oga", ".ogg", ".wav"}) {
            const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                         QStringLiteral("sounds/freedesktop/stereo/") +
                                                             themeName + QLatin1String(extension));
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}
