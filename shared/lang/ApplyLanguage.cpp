/*
 * Puts the texts of a language table on the named controls of one window. ApplyLanguage lists the
 * controls once, each with its kind and key, then walks the table in order and gives each entry of
 * this window to the first free control with the same key. That control is then marked as taken,
 * so the order of the table and of the list decides who gets what. Option buttons and check boxes
 * are also resized, after their new caption is set.
 */
#include "ApplyLanguage.h"

#include "Windows1252.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>

namespace {

// Decides which setter receives the text and whether the control is resized afterwards.
enum class Kind
{
    Unsupported,
    Label,
    CommandButton,
    OptionButton,
    CheckBox,
    Frame,
    TextBox,
    Image
};

struct WorkingControl
{
    QWidget* widget = nullptr;
    Kind kind = Kind::Unsupported;
    // Set from the start for unsupported widgets, and later for a control that has received its
    // entry.
    bool skip = false;
    QByteArray key;
};

bool isImageLabel(const QLabel* label)
{
    const QVariant kind = label->property("kind");
    // The property outranks the name: a label named "imgLogo" whose kind is "text" still gets a
    // caption.
    if (kind.isValid())
        return kind.toString().compare(QLatin1String("image"), Qt::CaseInsensitive) == 0;
    const QString name = label->objectName();
    return name.startsWith(QLatin1String("img")) || name.startsWith(QLatin1String("Image"));
}

Kind kindOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return isImageLabel(label) ? Kind::Image : Kind::Label;
    // Radio buttons and check boxes are abstract buttons too, so they must be tested before the
    // general case below.
    if (qobject_cast<QRadioButton*>(widget))
        return Kind::OptionButton;
    if (qobject_cast<QCheckBox*>(widget))
        return Kind::CheckBox;
    if (qobject_cast<QAbstractButton*>(widget))
        return Kind::CommandButton;
    if (qobject_cast<QGroupBox*>(widget))
        return Kind::Frame;
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
        qobject_cast<QPlainTextEdit*>(widget))
        return Kind::TextBox;
    return Kind::Unsupported;
}

// A widget is one of the window's controls unless another window (a dialog
// parented to it) lies in between.
bool belongsTo(QWidget* widget, QWidget* window)
{
    for (QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        if (w->isWindow())
            return false;
    }
    return true;
}

std::vector<WorkingControl> workingList(QWidget* window)
{
    std::vector<WorkingControl> list;
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (QWidget* widget : children) {
        const QString name = widget->objectName();
        // Names starting with "qt_" belong to Qt's internal widgets, such as the line edit inside
        // a spin box.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !belongsTo(widget, window))
            continue;
        WorkingControl control;
        control.widget = widget;
        control.kind = kindOf(widget);
        control.skip = control.kind == Kind::Unsupported;
        control.key = ControlKey(name, widget->property("index"));
        list.push_back(std::move(control));
    }
    return list;
}

void setText(const WorkingControl& control, const QString& text)
{
    QWidget* widget = control.widget;
    switch (control.kind) {
    case Kind::Label:
        static_cast<QLabel*>(widget)->setText(text);
        break;
    case Kind::CommandButton:
    case Kind::OptionButton:
    case Kind::CheckBox:
        static_cast<QAbstractButton*>(widget)->setText(text);
        break;
    case Kind::Frame:
        static_cast<QGroupBox*>(widget)->setTitle(text);
        break;
    case Kind::TextBox:
        // The three text widgets have no common text setter, so the actual class is looked up
        // again.
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            line->setText(text);
        else if (auto* edit = qobject_cast<QTextEdit*>(widget))
            edit->setPlainText(text);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            plain->setPlainText(text);
        break;
    case Kind::Image: // an image has no caption
    case Kind::Unsupported:
        break;
    }
}

// The layout that holds the widget as one of its own items, if any.
QLayout* layoutHolding(QLayout* layout, QWidget* widget)
{
    if (!layout)
        return nullptr;
    // indexOf sees only direct items, so nested layouts are searched one by one below. An item
    // that is no layout yields null, which ends that branch at the check above.
    if (layout->indexOf(widget) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* found = layoutHolding(layout->itemAt(i)->layout(), widget))
            return found;
    }
    return nullptr;
}

// Sizes an option button or check box to its new caption, as measured by
// the label, and keeps the edge on the side of its box.
void fitButton(QWidget* button, QLabel* measuringLabel, const QString& caption)
{
    measuringLabel->setText(caption);
    measuringLabel->adjustSize();
    const int width = std::max(measuringLabel->width() + kButtonBoxRoom, button->sizeHint().width());
    // In a right-to-left layout the box sits at the right, so that edge stays put unless the tag
    // is "Left".
    const bool keepRightEdge = button->layoutDirection() == Qt::RightToLeft &&
                               button->property("tag").toString() != QLatin1String("Left");

    QWidget* parent = button->parentWidget();
    if (QLayout* layout = layoutHolding(parent ? parent->layout() : nullptr, button)) {
        // A layout would overwrite a geometry set by hand, so the width is given as a minimum and
        // the fixed edge as an alignment.
        button->setMinimumWidth(width);
        const Qt::Alignment vertical =
            layout->itemAt(layout->indexOf(button))->alignment() & Qt::AlignVertical_Mask;
        // AlignAbsolute keeps Qt from swapping left and right in right-to-left layouts; the item's
        // vertical alignment is carried over.
        layout->setAlignment(button,
                             vertical | Qt::AlignAbsolute | (keepRightEdge ? Qt::AlignRight : Qt::AlignLeft));
        return;
    }
    const QRect old = button->geometry();
    // Growing from 80 to 120 at x = 100 with the right edge kept moves x to 60, so the edge stays
    // at 180.
    const int left = keepRightEdge ? old.x() - (width - old.width()) : old.x();
    button->setGeometry(left, old.y(), width, old.height());
}

} // namespace

// The name "lblName" with index 2 gives "lblname(2)"; with index 0, a negative one or none it
// gives "lblname".
QByteArray ControlKey(const QString& name, const QVariant& index)
{
    QByteArray key = name.toLower().toLatin1();
    bool isNumber = false;
    const int value = index.toInt(&isNumber);
    if (index.isValid() && isNumber && value >= 1)
        key += '(' + QByteArray::number(value) + ')';
    return key;
}

void ApplyLanguage(const LangTable& table, QWidget* window, QLabel* measuringLabel)
{
    if (table.isEmpty() || !window)
        return;
    std::vector<WorkingControl> controls = workingList(window);
    const QByteArray windowKey = window->objectName().toLower().toLatin1();

    for (const LangEntry& entry : table.entries()) {
        // The comparison is exact and the window's key is in lower case, so the table's form and
        // control names must be too.
        if (entry.Form != windowKey)
            continue;
        // The title is never marked as taken, so the last entry for it wins.
        if (entry.Control == windowKey) {
            window->setWindowTitle(FromWindows1252(entry.Text));
            continue;
        }
        auto control = std::find_if(controls.begin(), controls.end(), [&](const WorkingControl& c) {
            // Controls sharing a key are served in turn: the first entry goes to the first of
            // them, the next entry to the second.
            return !c.skip && c.key == entry.Control;
        });
        if (control == controls.end())
            continue;
        control->skip = true;

        const QString text = FromWindows1252(entry.Text);
        setText(*control, text);
        const bool isButton = control->kind == Kind::OptionButton || control->kind == Kind::CheckBox;
        // Without a measuring label the buttons take their new caption but keep their size.
        if (isButton && measuringLabel)
            fitButton(control->widget, measuringLabel, text);
        // Images get their tooltip here although setText leaves them alone.
        control->widget->setToolTip(FromWindows1252(entry.ToolTip));
    }
}
