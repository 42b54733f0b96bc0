/*
 * Paints a path on one line in place of QLabel's own drawing, shortening only a local copy of the
 * text.
 */
#include "ElidedLabel.h"

#include <QPainter>
#include <QStyle>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    // Ignored makes the layout disregard the text's width, so a long path cannot widen the dialog.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setPath(const QString& path)
{
    setText(path);
    setToolTip(path);
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Leaves room for an ellipsis between two separators, however long the path is.
    return {fontMetrics().horizontalAdvance(QStringLiteral("/…/")), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    // A path is one line, even when a folder name holds a line break.
    QString line = text();
    for (QChar& c : line) {
        // Newlines and tabs are in this category.
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    const QString shown = fontMetrics().elidedText(line, Qt::ElideMiddle, area.width());
    style()->drawItemText(&painter, area, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), shown,
                          foregroundRole());
}
