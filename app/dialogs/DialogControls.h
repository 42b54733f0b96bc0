#pragma once

#include <Qt>

class QToolButton;
class QWidget;

// Controls are found by their names, in the language file and in the tests,
// so every dialog names each one as it builds it.
template <typename Widget> Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The small square up/down buttons beside an order list.
QToolButton* arrowButton(Qt::ArrowType arrow, const char* name, const char* toolTip, QWidget* parent);
