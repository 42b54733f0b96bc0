#pragma once

#include "TextFit.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// A hint picture: the drawing above, the title and the sentence below.
struct HintPictureLayout
{
    int width = 480;
    int height = 360;
    int drawingHeight = 236; // the text panel takes the rest
    int margin = 22;         // around the text in its panel
    TextStyle style;

    QRectF drawingArea() const;
    QRectF textArea() const;
};

// Draws the picture of a hint, or refuses (with the reason in error) an
// unknown drawing or a text that does not fit the panel. labels: the
// drawing's own words in the language of the text (see PaintHintDrawing).
std::optional<QImage> MakeHintPicture(const QByteArray& drawing, const QString& title, const QString& text,
                                      const HintPictureLayout& layout, QString* error,
                                      const QStringList& labels = {});
