#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// A small modal question with an icon, a text, the box "Do not show this
// again" and two buttons. OK is the default button (Enter); Cancel is the
// cancel button (Escape). Closing the window by its frame presses neither.
class QuestionDialog : public QDialog
{
    Q_OBJECT
public:
    QLabel* Image1 = nullptr;
    QLabel* question = nullptr;
    QCheckBox* chkDontShowAgain = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    QuestionDialog(const QString& name, const QString& caption, const QString& labelName, const QString& text,
                   const QString& okCaption, const QString& cancelCaption, QWidget* parent);

    // Called by the two buttons before the dialog closes.
    virtual void cmdOK_Click() = 0;
    virtual void cmdCancel_Click() = 0;
    bool boxTicked() const;

    void keyPressEvent(QKeyEvent* event) override;
};
