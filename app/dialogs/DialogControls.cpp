#include "DialogControls.h"

#include <QToolButton>

QToolButton* arrowButton(Qt::ArrowType arrow, const char* name, const char* toolTip, QWidget* parent)
{
    auto* button = named(new QToolButton(parent), name);
    button->setArrowType(arrow);
    button->setToolTip(QLatin1String(toolTip));
    button->setFixedSize(30, 30);
    return button;
}
