/*
 * Places each help book in a subfolder named after its base name.
 */
#include "HelpBook.h"

#include "ProgramFolder.h"

QString HelpBookPath(const QString& programFolder, const QString& baseName)
{
    return InFolder(programFolder, QStringLiteral("help/%1/index.html").arg(baseName));
}
