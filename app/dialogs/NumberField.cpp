/*
 * Keeps no number of its own: the text is the only value, and each step or arrow check parses it
 * afresh through ArrowStep with the current bounds. A step writes its result back as text; that
 * change asks for a repaint, during which Qt calls stepEnabled to decide which arrows are grey.
 */
#include "NumberField.h"

#include "OptionsRules.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

NumberField::NumberField(const QString& textName, const QString& arrowsName, int maxLength, QWidget* parent)
    : QAbstractSpinBox(parent)
{
    setObjectName(arrowsName);
    lineEdit()->setObjectName(textName);
    lineEdit()->setMaxLength(maxLength);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(false);
    // The arrows grey out at their bounds as the text changes.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { update(); });
}

QString NumberField::text() const
{
    return lineEdit()->text();
}

void NumberField::setText(const QString& text)
{
    lineEdit()->setText(text);
}

void NumberField::setBounds(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    update();
}

void NumberField::stepBy(int steps)
{
    // Page Up and Page Down step ten times; each step stops at its bound.
    const int direction = steps > 0 ? 1 : -1;
    // The direction has the sign of steps, so i lands exactly on steps, and 0 steps runs no pass.
    // With a lower bound of 1, ten steps down from "5" write 4, 3, 2 and 1, then break.
    for (int i = 0; i != steps; i += direction) {
        const std::optional<int> next = ArrowStep(text(), direction, m_lower, m_upper);
        if (!next)
            break;
        setText(QString::number(*next));
    }
    update();
}

QAbstractSpinBox::StepEnabled NumberField::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (ArrowStep(text(), +1, m_lower, m_upper))
        enabled |= StepUpEnabled;
    if (ArrowStep(text(), -1, m_lower, m_upper))
        enabled |= StepDownEnabled;
    return enabled;
}

QSize NumberField::sizeHint() const
{
    // Room for the widest text the field holds, plus the arrows.
    ensurePolished();
    const QFontMetrics metrics(font());
    // Measures one digit more than the text can hold, as slack: a maximum length of 3 measures
    // "9999".
    const int textWidth = metrics.horizontalAdvance(QString(lineEdit()->maxLength() + 1, QLatin1Char('9')));
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize content(textWidth, lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, content, this);
}

QSize NumberField::minimumSizeHint() const
{
    return sizeHint();
}
