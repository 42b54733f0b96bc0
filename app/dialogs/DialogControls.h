#pragma once

#include <QString>
#include <Qt>

class QPushButton;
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

// A dialog's frame with a title and a close box, without minimise or
// maximise buttons.
inline constexpr Qt::WindowFlags kCloseBoxDialog =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The narrow buttons between two lists that move an entry across ("<", ">").
QPushButton* transferButton(const char* caption, const char* name, QWidget* parent);
