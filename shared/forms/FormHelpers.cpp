/*
 * Small form helpers that share no state: one reads a button's state, one takes a bitmap's size
 * from its first bytes, and one describes the primary screen. A missing control, file or screen
 * gives a plain fallback result rather than an error.
 */
#include "FormHelpers.h"

#include "RegularFile.h"

#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QtEndian>

bool IsChecked(const QAbstractButton* control)
{
    if (!control)
        return false;
    if (const auto* box = qobject_cast<const QCheckBox*>(control))
        return box->checkState() != Qt::Unchecked;
    return control->isChecked();
}

bool ReadBitmapSize(const QString& path, int32_t& width, int32_t& height)
{
    QFile file;
    if (!OpenRegularFileForReading(file, path))
        return false;
    // 26 bytes reach just past the height: the width lies at offsets 18 to 21, the height at 22 to
    // 25.
    const QByteArray header = file.read(26);
    if (header.size() < 2 || !header.startsWith("BM"))
        return false;
    if (header.size() < 26)
        return false;
    width = qFromLittleEndian<int32_t>(header.constData() + 18);
    height = qFromLittleEndian<int32_t>(header.constData() + 22);
    return true;
}

ScreenCapabilities ScreenCaps()
{
    ScreenCapabilities caps;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return caps;
    caps.widthPixels = screen->geometry().width();
    caps.heightPixels = screen->geometry().height();
    caps.bitsPerPixel = screen->depth();
    caps.planes = 1;
    return caps;
}
