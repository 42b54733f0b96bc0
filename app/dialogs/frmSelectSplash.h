#pragma once

#include <QDialog>
#include <QStringList>

#include <array>

struct DialogContext;
class OrderListWidget;
class PicturePreview;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Select Messages": which message pictures (hints and birds) follow a
// break and in which order, with a preview of each and the song of a bird
// to listen to. The order and the filter are stored only by OK; Cancel and
// the close box drop them.
class frmSelectSplash : public QDialog
{
    Q_OBJECT
public:
    // Builds the window and fills it from the settings and the pictures on
    // disk. When the filter offers no picture it says so (NoImages) and
    // hasImages() is false: the window is not to be shown.
    explicit frmSelectSplash(DialogContext& context, QWidget* parent = nullptr);

    bool hasImages() const { return m_hasImages; }
    // The message pictures as listed when the window loaded; image number n
    // is imageNames().at(n - 1).
    const QStringList& imageNames() const { return m_imageNames; }
    PicturePreview* preview() const { return m_preview; }
    // The index of the selected filter option; -1 when none is selected.
    int filterOption() const;

    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 3> optShow{};
    QLabel* lblLeft = nullptr;
    QListWidget* lstLeft = nullptr;
    QLabel* lblRight = nullptr;
    OrderListWidget* lstRight = nullptr;
    QPushButton* cmdFromLeft = nullptr;
    QPushButton* cmdFromRight = nullptr;
    QToolButton* cmdUp = nullptr;
    QToolButton* cmdDown = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdPlay = nullptr;
    QLabel* imgPreview = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Fills the left list with the pictures the selected filter shows.
    void FillAvailableImages();
    void optShow_Click(int index);
    void cmdFromLeft_Click();
    void cmdFromRight_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdReset_Click();
    void cmdPlay_Click();
    void imgPreview_Click();
    void lstLeft_Click();
    void lstRight_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    enum class ListClicked
    {
        Left,
        Right
    };

    void buildControls();
    void Form_Load();
    // Shows the preview of an image number (nothing for one not listed).
    void ShowImagePreview(int number);
    bool isBird(int number) const;

    DialogContext& m_context;
    PicturePreview* m_preview = nullptr;
    QStringList m_imageNames;
    ListClicked m_lastClicked = ListClicked::Left;
    bool m_hasImages = false;
};

// Opens the message selection modally over parent. True when it was closed
// with OK (the order stored and the settings saved).
bool ShowMessageSelection(DialogContext& context, QWidget* parent);
