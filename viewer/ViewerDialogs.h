#pragma once

#include <QMessageBox>
#include <QString>

#include <deque>
#include <optional>
#include <vector>

class QWidget;

// The file dialogs and message boxes of the viewer's windows pass through
// this object, so that a test can give the answers beforehand and read what
// would have been shown, while the program shows the real dialogs.
class ViewerDialogs
{
public:
    enum class FileMode
    {
        Open, // an existing file to read
        Save, // a file to write, asking before replacing one
    };

    // What a file dialog is asked for.
    struct FileRequest
    {
        FileMode mode = FileMode::Open;
        QString folder;        // where the dialog starts
        QString filter;        // Qt's filter form; "" for none
        QString defaultSuffix; // added to a name typed without one
    };

    // What a file dialog answered: a path, or a cancel (empty path); or an
    // error that kept the dialog from working.
    struct FileAnswer
    {
        QString path;
        int errorNumber = 0;
        QString errorDescription;
    };

    struct Message
    {
        QMessageBox::Icon icon = QMessageBox::Information;
        QString title;
        QString text;
    };

    // Shows the file dialog (or takes the next prepared answer).
    FileAnswer askFileName(QWidget* parent, const FileRequest& request);
    // Shows a message with an OK button (or only notes it when answers are
    // prepared).
    void showMessage(QWidget* parent, const Message& message);

    // For tests: from now on no dialog shows. File dialogs take the prepared
    // answers in order (a cancel when none is left); messages are noted.
    void prepareAnswers() { m_prepared = true; }
    void prepareFileAnswer(const QString& path) { prepareFileAnswer(FileAnswer{path, 0, {}}); }
    void prepareFileAnswer(const FileAnswer& answer);

    const std::vector<FileRequest>& fileRequests() const { return m_fileRequests; }
    const std::vector<Message>& messages() const { return m_messages; }
    std::optional<Message> lastMessage() const;

private:
    bool m_prepared = false;
    std::deque<FileAnswer> m_fileAnswers;
    std::vector<FileRequest> m_fileRequests;
    std::vector<Message> m_messages;
};
