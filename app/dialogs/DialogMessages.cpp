/*
 * Notes each message, then shows it in a modal box unless quiet.
 */
#include "DialogMessages.h"

#include <QMessageBox>

void DialogMessages::show(QWidget* parent, const Message& message)
{
    // Noted first, because exec() blocks until the box is closed.
    m_shown.push_back(message);
    if (m_quiet)
        return;
    QMessageBox box(message.icon, message.title, message.text, QMessageBox::Ok, parent);
    box.exec();
}
