/*
 * Builds a modal question whose answer goes to a derived class before the dialog ends. Each button
 * first runs its own hook, cmdOK_Click() or cmdCancel_Click(), and then accept() or reject().
 * Escape is turned into a click on cmdCancel so that it takes the same path, while closing by the
 * frame runs neither hook.
 */
#include "QuestionDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

QuestionDialog::QuestionDialog(const QString& name, const QString& caption, const QString& labelName,
                               const QString& text, const QString& okCaption, const QString& cancelCaption,
                               QWidget* parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setProperty("kind", QStringLiteral("image"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    Image1->setAlignment(Qt::AlignTop);

    question = new QLabel(text, this);
    question->setObjectName(labelName);
    question->setWordWrap(true);
    question->setMinimumWidth(260);

    chkDontShowAgain = new QCheckBox(QStringLiteral("Do not show this again"), this);
    chkDontShowAgain->setObjectName(QStringLiteral("chkDontShowAgain"));

    cmdOK = new QPushButton(okCaption, this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdCancel = new QPushButton(cancelCaption, this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Without auto-default, cmdCancel does not become the default button when it gets the focus,
    // so Enter still presses cmdOK.
    cmdCancel->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addWidget(question, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(chkDontShowAgain);
    layout->addLayout(buttons);
    // The dialog is held at the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // The hook runs while the dialog is still open, so it can read boxTicked() before accept()
        // ends the question.
        cmdOK_Click();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        cmdCancel_Click();
        reject();
    });
}

bool QuestionDialog::boxTicked() const
{
    return chkDontShowAgain->isChecked();
}

void QuestionDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape presses the cancel button, as the button would be pressed.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog would answer Escape with reject() alone, and cmdCancel_Click() would be skipped.
        cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
