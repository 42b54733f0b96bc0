#pragma once

#include <QLabel>

// A one-line label for a path: a text too long for its width is drawn with
// an ellipsis in the middle, so both the start and the last folder stay in
// view. text() stays whole, and the tooltip shows it.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // Sets the text and the tooltip that shows it whole.
    void setPath(const QString& path);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
