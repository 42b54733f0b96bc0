#pragma once

#include <QAbstractSpinBox>

class QLineEdit;

// A short text box with up-down arrows beside it. The text is free (the
// dialog reads whatever number it begins with); the arrows, the Up and Down
// keys and the mouse wheel step that number by 1 within the bounds and
// write it back as decimal digits. The text box and the arrows carry names
// of their own, as the dialog knows them.
class NumberField : public QAbstractSpinBox
{
    Q_OBJECT
public:
    NumberField(const QString& textName, const QString& arrowsName, int maxLength, QWidget* parent = nullptr);

    QLineEdit* textBox() const { return lineEdit(); }
    QString text() const;
    void setText(const QString& text);
    // The arrows stop at these values.
    void setBounds(int lower, int upper);
    int lower() const { return m_lower; }
    int upper() const { return m_upper; }

    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_lower = 0;
    int m_upper = 0;
};
