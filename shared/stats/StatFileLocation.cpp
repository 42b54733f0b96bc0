/*
 * Picks the default path of the statistics file by probing whether the program folder can be
 * written to.
 */
#include "StatFileLocation.h"

#include "ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {

const QString kStatFileName = QStringLiteral("KELVARA.STT");

} // namespace

QString DefaultStatFilePath(const QString& programFolder)
{
    // The probing happens here, so the other overload decides from its arguments alone.
    return DefaultStatFilePath(programFolder, IsWritableFolder(programFolder), UserDataFolder());
}

QString DefaultStatFilePath(const QString& programFolder, bool programFolderWritable,
                            const QString& userDataFolder)
{
    return InFolder(programFolderWritable ? programFolder : userDataFolder, kStatFileName);
}

QString UserDataFolder()
{
    return InFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                    QStringLiteral("Veltrix/Kelvara"));
}

// Creating a file takes write permission on the folder and search permission to reach the entry,
// hence both flags; a missing folder or a plain file gives false.
bool IsWritableFolder(const QString& folder)
{
    // access() asks the kernel, so a read-only mount counts as well as the
    // permission bits.
    return QFileInfo(folder).isDir() && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}
