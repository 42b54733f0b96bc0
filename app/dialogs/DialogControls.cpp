/*
 * Builds small fixed-size buttons, each named as it is made and owned by its parent widget.
 */
#include "DialogControls.h"

#include <QPushButton>
#include <QToolButton>

QToolButton* arrowButton(Qt::ArrowType arrow, const char* name, const char* toolTip, QWidget* parent)
{
    auto* button = named(new QToolButton(parent), name);
    button->setArrowType(arrow);
    button->setToolTip(QLatin1String(toolTip));
    button->setFixedSize(30, 30);
    return button;
}

QPushButton* transferButton(const char* caption, const char* name, QWidget* parent)
{
    auto* button = named(new QPushButton(QLatin1String(caption), parent), name);
    button->setFixedWidth(40);
    // Push buttons inside a QDialog are auto-default unless told otherwise, so Enter could press
    // this one.
    button->setAutoDefault(false);
    return button;
}
