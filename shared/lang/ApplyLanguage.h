#pragma once

#include "LangTable.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

class QLabel;
class QWidget;

// Replaces the caption of a window and the captions, texts and tooltips of
// its controls with the entries of the table that name the window (its
// objectName, compared in lower case). Controls are the window's
// descendant widgets that belong to it (not to another window inside it),
// in findChildren order; widgets without a name and Qt's own inner widgets
// ("qt_" names) take no part.
//
// The kinds of control and what an entry sets on each:
//   label           QLabel                                 text
//   command button  QPushButton, QToolButton               text
//   option button   QRadioButton                           text
//   check box       QCheckBox                              text
//   frame           QGroupBox                              title
//   text box        QLineEdit, QTextEdit, QPlainTextEdit   text (not a caption)
//   image           a QLabel with the dynamic property "kind" = "image",
//                   or whose name begins with "img" or "Image": no caption
// and every named control gets the entry's tooltip, also an empty one.
// Other widgets are skipped. Members of a control array share one name and
// carry their index in the dynamic property "index"; their key is
// name(index) for index 1 and above, the plain name for index 0.
//
// With a measuring label, an option button or check box that receives a
// caption is made as wide as the label showing that caption plus the room
// of the box (350 twips), and never narrower than its own size hint.
// A button whose caption stands left of its box (layoutDirection
// Qt::RightToLeft) keeps its right edge, unless its dynamic property "tag"
// is "Left"; every other button keeps its left edge. For a button placed by
// a layout the width becomes its minimum width and the kept edge becomes
// its alignment in the layout.
//
// Does nothing when the table is empty; controls and a caption that no
// entry names keep their designed texts.
void ApplyLanguage(const LangTable& table, QWidget* window, QLabel* measuringLabel = nullptr);

// The key under which the language file names a control: its name in lower
// case, followed by "(index)" when it is a member of a control array with
// an index of 1 or more.
QByteArray ControlKey(const QString& name, const QVariant& index);

// 350 twips in logical pixels (15 twips per pixel): the room a check box or
// option button needs beside its caption.
inline constexpr int kButtonBoxRoom = (350 + 7) / 15;
