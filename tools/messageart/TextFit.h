#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// How the words of a hint are set: the family, the sizes tried first and
// the smallest size still easy to read at a glance.
struct TextStyle
{
    QString family = QStringLiteral("DejaVu Sans");
    int titlePixels = 22;
    int bodyPixels = 16;
    int smallestBodyPixels = 13;
    int titleLinesAtMost = 2;
    double gap = 5; // pixels between the title and the sentence

    QFont titleFont(int pixels) const;
    QFont bodyFont(int pixels) const;
};

// A title and a sentence broken into lines that fit a box.
struct FittedText
{
    int titlePixels = 0;
    int bodyPixels = 0;
    QStringList titleLines;
    QStringList bodyLines;
    double height = 0; // pixels from the top of the title to the bottom of the last line
};

// The lines of a text wrapped at word boundaries to a width. Sets tooWide
// when a line is still wider than the width (a word longer than a line).
QStringList WrapWords(const QString& text, const QFont& font, double width, bool* tooWide);

// Sets the title and the sentence in the box at the largest sizes at which
// both fit, stepping the sizes down together; refuses (with a reason in
// error) an empty text, a word longer than a line, and a text that does
// not fit even at the smallest size.
std::optional<FittedText> FitHintText(const QString& title, const QString& body, QSizeF box,
                                      const TextStyle& style, QString* error);
