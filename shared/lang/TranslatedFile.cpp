/*
 * Chooses between the program folder and a language's own folder by looking on disk for the named
 * file, afresh on every call that passes the first test.
 */
#include "TranslatedFile.h"

#include "LanguageChoice.h"
#include "LoadLanguage.h"
#include "ProgramFolder.h"

#include <QFileInfo>

QString TranslatedFileFolder(const QString& programFolder, const QString& language, const QString& name)
{
    if (language == QLatin1String(kDefaultLanguage) || !IsLanguageName(language) ||
        name.contains(QLatin1Char('/')))
        return programFolder;
    const QString folder = InFolder(InFolder(programFolder, QLatin1String(kLanguagesFolder)), language);
    return QFileInfo(InFolder(folder, name)).isFile() ? folder : programFolder;
}
