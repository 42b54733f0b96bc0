#pragma once

#include <QDialog>
#include <QStringList>
#include <QTimer>

struct KelvaraState;
class QLabel;
class QPushButton;

// The end of a break: "Finished!" and when the next break comes. Loading
// it moves the order of message pictures on to the next one and sets how
// long that picture will stay; closing it (OK, Escape, the close box, or by
// itself four seconds after loading) hands the picture's name over for the
// picture window. Shown modally by the break run.
class frmDone : public QDialog
{
    Q_OBJECT
public:
    explicit frmDone(KelvaraState& state, QWidget* parent = nullptr);
    ~frmDone() override;

    QLabel* lblDone = nullptr;
    QLabel* lblNext = nullptr;
    QPushButton* cmdOK = nullptr;
    QLabel* Picture1 = nullptr;
    QTimer tmrDone;

    // The message picture names as listed when the window loaded.
    QStringList imageNames() const { return m_imageNames; }

    void CloseDialog();
    // Closes the window without handing a picture over, when the order of
    // the pictures it chose from has been changed meanwhile: no picture
    // follows this break.
    void Unload();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void Form_Load();
    void chooseMessage(int imageCount);
    void placeBelowMiddle();

    KelvaraState& m_state;
    QStringList m_imageNames;
};
