#pragma once

#include <QMessageBox>
#include <QString>

#include <vector>

class QWidget;

// The message boxes of kelvara's dialogs pass through this object, so that
// a test can keep them from showing and read what would have been said,
// while the program shows the real boxes.
class DialogMessages
{
public:
    struct Message
    {
        QMessageBox::Icon icon = QMessageBox::Information;
        QString title;
        QString text;
    };

    // Shows the message with an OK button and waits for it (or only notes it
    // once quiet() was called).
    void show(QWidget* parent, const Message& message);

    // For tests: from now on no box shows; every message is noted.
    void quiet() { m_quiet = true; }
    const std::vector<Message>& shown() const { return m_shown; }

private:
    bool m_quiet = false;
    std::vector<Message> m_shown;
};
