/*
 * Takes the icon from the program folder or, failing that, from the application's style.
 */
#include "KelvaraIcon.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>

QIcon KelvaraIcon(const QString& programFolder)
{
    const QString path = QDir(programFolder).filePath(QStringLiteral("kelvara.png"));
    if (QFileInfo(path).isFile()) {
        QIcon icon(path);
        // An icon built from an undecodable file need not be null, so its sizes are checked too.
        if (!icon.isNull() && !icon.availableSizes().isEmpty())
            return icon;
    }
    return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
}
