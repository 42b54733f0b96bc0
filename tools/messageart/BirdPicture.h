#pragma once

#include "BirdLook.h"

#include <QImage>
#include <QSize>
#include <QString>

// The picture of a bird for its song: the bird on a branch before a soft,
// blurred background of its season, its name and scientific name below.
// The species id picks the scenery.
QImage MakeBirdPicture(const QByteArray& species, const BirdLook& look, const QString& name,
                       const QString& latin, QSize size = QSize(480, 360));

// The same picture made smaller, for the lists that preview it.
QImage MakeBirdPreview(const QImage& picture, QSize size = QSize(160, 120));
