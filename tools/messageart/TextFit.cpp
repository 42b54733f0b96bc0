/*
 * Breaks a title and a sentence into lines and searches for the largest pair of font sizes at
 * which both fit a box. FitHintText steps the sizes down one pixel at a time and wraps both texts
 * again at each step with WrapWords, since the line breaks change with the size. It returns the
 * first layout that fits, or a reason based on the last size tried.
 */
#include "TextFit.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

QFont TextStyle::titleFont(int pixels) const
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

QFont TextStyle::bodyFont(int pixels) const
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

QStringList WrapWords(const QString& text, const QFont& font, double width, bool* tooWide)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    bool wide = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it must be set before the line's
        // start, length or natural width is read.
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
        // Word wrapping does not split a word, so a long one overhangs its line; the 0.01
        // tolerates rounding.
        wide = wide || line.naturalTextWidth() > width + 0.01;
    }
    layout.endLayout();
    if (tooWide)
        *tooWide = wide;
    return lines;
}

std::optional<FittedText> FitHintText(const QString& title, const QString& body, QSizeF box,
                                      const TextStyle& style, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (title.trimmed().isEmpty() || body.trimmed().isEmpty())
        return fail(QStringLiteral("a hint needs a title and a sentence"));

    double lastHeight = 0;
    bool lastTooWide = false;
    for (int step = 0; style.bodyPixels - step >= style.smallestBodyPixels; ++step) {
        FittedText fit;
        fit.bodyPixels = style.bodyPixels - step;
        // The default style tries 22/16, 21/15, 20/14 and 19/13. The title stays at least 2 pixels
        // larger than the sentence even if a style starts them closer together.
        fit.titlePixels = std::max(style.titlePixels - step, fit.bodyPixels + 2);
        bool titleWide = false, bodyWide = false;
        const QFont titleFont = style.titleFont(fit.titlePixels);
        const QFont bodyFont = style.bodyFont(fit.bodyPixels);
        fit.titleLines = WrapWords(title.simplified(), titleFont, box.width(), &titleWide);
        fit.bodyLines = WrapWords(body.simplified(), bodyFont, box.width(), &bodyWide);
        fit.height = fit.titleLines.size() * QFontMetricsF(titleFont).lineSpacing() + style.gap +
                     fit.bodyLines.size() * QFontMetricsF(bodyFont).lineSpacing();
        lastHeight = fit.height;
        lastTooWide = titleWide || bodyWide;
        // A word too wide at this size may still fit at a smaller one, so the search goes on.
        if (lastTooWide)
            continue;
        if (fit.titleLines.size() <= style.titleLinesAtMost && fit.height <= box.height())
            return fit;
    }
    if (lastTooWide)
        return fail(QStringLiteral("a word of \"%1\" is wider than a line even at %2 pixels")
                        .arg(title.simplified())
                        .arg(style.smallestBodyPixels));
    return fail(QStringLiteral("\"%1\" does not fit in %2 x %3 pixels even at %4 pixels (it needs %5)")
                    .arg(title.simplified())
                    .arg(box.width())
                    .arg(box.height())
                    .arg(style.smallestBodyPixels)
                    .arg(qRound(lastHeight)));
}
