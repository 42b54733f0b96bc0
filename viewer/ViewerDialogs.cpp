/*
 * Asks for file names and shows messages, with real Qt dialogs or, once m_prepared is set, from a
 * queue of answers without a window. Both methods record what they were given before they look at
 * the mode, so the records grow in normal use too. Preparing an answer switches the mode on, and
 * nothing here switches it off.
 */
#include "ViewerDialogs.h"

#include <QFileDialog>

ViewerDialogs::FileAnswer ViewerDialogs::askFileName(QWidget* parent, const FileRequest& request)
{
    m_fileRequests.push_back(request);
    if (m_prepared) {
        // An empty path means a cancel, the same answer a dismissed dialog gives below.
        if (m_fileAnswers.empty())
            return {};
        FileAnswer answer = m_fileAnswers.front();
        m_fileAnswers.pop_front();
        return answer;
    }

    QFileDialog dialog(parent, QString(), request.folder, request.filter);
    if (request.mode == FileMode::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        // The save dialog asks before replacing an existing file.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().constFirst(), 0, {}};
}

void ViewerDialogs::showMessage(QWidget* parent, const Message& message)
{
    m_messages.push_back(message);
    if (m_prepared)
        return;
    QMessageBox box(message.icon, message.title, message.text, QMessageBox::Ok, parent);
    box.exec();
}

void ViewerDialogs::prepareFileAnswer(const FileAnswer& answer)
{
    m_prepared = true;
    m_fileAnswers.push_back(answer);
}

std::optional<ViewerDialogs::Message> ViewerDialogs::lastMessage() const
{
    if (m_messages.empty())
        return std::nullopt;
    return m_messages.back();
}
