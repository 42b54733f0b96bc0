/*
 * Edits which message pictures are shown and in which order, with a filter over the available
 * ones. Form_Load lists the picture files once into m_imageNames, and from then on both lists, the
 * preview and the song lookup identify a picture by its number in that list. The filter refills
 * the left list and leaves the chosen order alone. m_lastClicked records which list cmdPlay_Click
 * takes its picture from. The order and filter reach the settings in cmdOK_Click, and
 * ShowMessageSelection must check hasImages() before it runs the dialog.
 */
#include "frmSelectSplash.h"

#include "ApplyLanguage.h"
#include "DialogContext.h"
#include "DialogControls.h"
#include "FormPlacement.h"
#include "MessageFiles.h"
#include "MessageImages.h"
#include "MessagePicture.h"
#include "MessageSelection.h"
#include "OrderListWidget.h"
#include "PicturePreview.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The designed size of the preview image, in the proportions of the hint
// pictures (4:3).
constexpr QSize kPreviewBox(192, 144);
constexpr QSize kListSize(200, 220);

// Makes a button that does not take the Enter key when focused, so that Enter stays with OK, the
// one button set as default.
QPushButton* pushButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = named(new QPushButton(caption, parent), name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

frmSelectSplash::frmSelectSplash(DialogContext& context, QWidget* parent)
    : QDialog(parent, kCloseBoxDialog), m_context(context)
{
    setObjectName(QStringLiteral("frmSelectSplash"));
    setWindowTitle(QStringLiteral("Select Messages"));
    setModal(true);
    buildControls();
    Form_Load();
}

void frmSelectSplash::buildControls()
{
    Frame2 = named(new QGroupBox(this), "Frame2");
    auto* filterRow = new QHBoxLayout(Frame2);
    const char* captions[] = {"Show All", "Show Vozi Hints", "Show Bird Songs"};
    for (int i = 0; i < 3; ++i) {
        QRadioButton* option = named(new QRadioButton(QLatin1String(captions[i]), Frame2), "optShow");
        option->setProperty("index", i);
        filterRow->addWidget(option);
        // Uses clicked and not toggled, because setChecked from code emits no clicked: selecting
        // the stored filter in Form_Load therefore does not refill the list. The lambda copies i,
        // which is gone once the loop ends.
        connect(option, &QRadioButton::clicked, this, [this, i] { optShow_Click(i); });
        optShow[static_cast<std::size_t>(i)] = option;
    }
    filterRow->addStretch();

    lblLeft = named(new QLabel(QStringLiteral("Available Images:"), this), "lblLeft");
    lstLeft = named(new QListWidget(this), "lstLeft");
    lstLeft->setSelectionMode(QAbstractItemView::SingleSelection);
    lstLeft->setFixedSize(kListSize);
    lblRight = named(new QLabel(QStringLiteral("Show images in this order:"), this), "lblRight");
    lstRight = named(new OrderListWidget(kMaxMessageOrder, RemovalNumbering::Keep, this), "lstRight");
    lstRight->setFixedSize(kListSize);
    lblLeft->setBuddy(lstLeft);
    lblRight->setBuddy(lstRight);

    cmdFromLeft = transferButton(">", "cmdFromLeft", this);
    cmdFromRight = transferButton("<", "cmdFromRight", this);
    cmdUp = arrowButton(Qt::UpArrow, "cmdUp", "Move the stretch up in the order", this);
    cmdDown = arrowButton(Qt::DownArrow, "cmdDown", "Move the text down in the order", this);
    cmdReset = pushButton(QStringLiteral("&Reset to Defaults"), "cmdReset", this);
    cmdPlay = pushButton(QStringLiteral("&Play"), "cmdPlay", this);
    cmdPlay->setToolTip(QStringLiteral("Play the selected sound"));
    // Stays off until lstLeft_Click finds a bird selected.
    cmdPlay->setEnabled(false);

    // The preview sits in a sunken box of its own, so that an empty preview
    // still shows where pictures appear.
    auto* previewFrame = new QFrame(this);
    previewFrame->setFrameShape(QFrame::StyledPanel);
    previewFrame->setFrameShadow(QFrame::Sunken);
    m_preview = new PicturePreview(kPreviewBox, previewFrame);
    imgPreview = m_preview->image();
    auto* previewLayout = new QVBoxLayout(previewFrame);
    previewLayout->setContentsMargins(6, 6, 6, 6);
    previewLayout->addWidget(m_preview, 0, Qt::AlignCenter);

    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = pushButton(QStringLiteral("Cancel"), "cmdCancel", this);

    auto* addRemove = new QVBoxLayout;
    addRemove->addStretch();
    addRemove->addWidget(cmdFromLeft);
    addRemove->addWidget(cmdFromRight);
    addRemove->addStretch();
    auto* upDown = new QVBoxLayout;
    upDown->addStretch();
    upDown->addWidget(cmdUp);
    upDown->addWidget(cmdDown);
    upDown->addStretch();

    auto* okCancel = new QHBoxLayout;
    okCancel->addStretch();
    okCancel->addWidget(cmdOK);
    okCancel->addWidget(cmdCancel);
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(cmdReset, 0, Qt::AlignLeft);
    buttonColumn->addWidget(cmdPlay, 0, Qt::AlignLeft);
    buttonColumn->addStretch();
    buttonColumn->addLayout(okCancel);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Frame2, 0, 0, 1, 4);
    grid->addWidget(lblLeft, 1, 0);
    grid->addWidget(lblRight, 1, 2);
    grid->addWidget(lstLeft, 2, 0);
    grid->addLayout(addRemove, 2, 1);
    grid->addWidget(lstRight, 2, 2);
    grid->addLayout(upDown, 2, 3);
    grid->addWidget(previewFrame, 3, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->addLayout(buttonColumn, 3, 2, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdFromLeft, &QPushButton::clicked, this, &frmSelectSplash::cmdFromLeft_Click);
    connect(cmdFromRight, &QPushButton::clicked, this, &frmSelectSplash::cmdFromRight_Click);
    connect(cmdUp, &QToolButton::clicked, this, &frmSelectSplash::cmdUp_Click);
    connect(cmdDown, &QToolButton::clicked, this, &frmSelectSplash::cmdDown_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmSelectSplash::cmdReset_Click);
    connect(cmdPlay, &QPushButton::clicked, this, &frmSelectSplash::cmdPlay_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectSplash::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectSplash::cmdCancel_Click);
    connect(m_preview, &PicturePreview::clicked, this, &frmSelectSplash::imgPreview_Click);
    connect(lstLeft, &QListWidget::currentRowChanged, this, &frmSelectSplash::lstLeft_Click);
    // Needed beside currentRowChanged: clicking the row that is already current changes no row,
    // yet must bring back its preview and make this list the last clicked one.
    connect(lstLeft, &QListWidget::itemClicked, this, &frmSelectSplash::lstLeft_Click);
    connect(lstLeft, &QListWidget::itemDoubleClicked, this, &frmSelectSplash::cmdFromLeft_Click);
    connect(lstRight, &OrderListWidget::chosen, this, &frmSelectSplash::lstRight_Click);
    connect(lstRight, &QListWidget::itemDoubleClicked, this, &frmSelectSplash::cmdFromRight_Click);
}

void frmSelectSplash::Form_Load()
{
    ApplyLanguage(m_context.lang, this);
    adjustSize();
    CenterForm(this);

    const Settings& settings = m_context.settings();
    // Comes before the filter and the order are applied, since image numbers have a meaning only
    // against this list.
    ListMessageImages(m_context.programFolder(), settings.BirdSongsDirectory, m_imageNames);
    const int option = FilterOptionFor(settings.ShowMessagesFilter);
    // A negative option leaves all three buttons unchecked, and filterOption() then passes -1 on.
    // The button has to be set before FillAvailableImages, which reads the filter from the
    // buttons.
    if (option >= 0)
        optShow[static_cast<std::size_t>(option)]->setChecked(true);
    FillAvailableImages();
    std::vector<OrderEntry> order = OrderFromSplashSequence(settings, m_imageNames);

    // Nothing to offer under the stored filter: m_hasImages stays false, and the message goes over
    // the parent because this window is not visible yet.
    if (lstLeft->count() == 0) {
        ShowDialogMessage(m_context, parentWidget(), "NoImages");
        return;
    }
    m_hasImages = true;
    lstRight->setState({std::move(order), 0});
    // Called directly because FillAvailableImages has already made row 0 current, so selecting it
    // again would emit nothing. Running it last leaves the left list as the one last clicked.
    lstLeft_Click();
}

// The buttons themselves hold the filter; there is no separate member to keep in step with them.
int frmSelectSplash::filterOption() const
{
    for (std::size_t i = 0; i < optShow.size(); ++i) {
        if (optShow[i]->isChecked())
            return static_cast<int>(i);
    }
    return -1;
}

// Selecting the first row runs lstLeft_Click, which updates the preview and the Play button.
// Entries carry the image number as data, so row 0 under a filter may well be image 5, and numbers
// already in the order stay valid when the filter changes.
void frmSelectSplash::FillAvailableImages()
{
    ShowEntries(lstLeft, AvailableImages(m_imageNames, filterOption()));
    if (lstLeft->count() > 0)
        lstLeft->setCurrentRow(0);
}

void frmSelectSplash::optShow_Click(int index)
{
    // Changes nothing after a real click, but lets code call this method directly. It emits no
    // clicked, so there is no recursion.
    optShow[static_cast<std::size_t>(index)]->setChecked(true);
    FillAvailableImages();
}

// Birds are told from the other pictures by the file name alone: a jpg name means a bird.
bool frmSelectSplash::isBird(int number) const
{
    return IsJpgName(ImageName(m_imageNames, number));
}

void frmSelectSplash::ShowImagePreview(int number)
{
    const QString name = ImageName(m_imageNames, number);
    if (name.isEmpty())
        return;
    m_preview->showBitmap(
        MessagePreviewFile(m_context.programFolder(), m_context.settings().BirdSongsDirectory, name));
}

// Without a current row the number is 0, so the steps below still run: the preview ends up empty
// instead of keeping the last picture.
void frmSelectSplash::lstLeft_Click()
{
    m_lastClicked = ListClicked::Left;
    m_preview->clear();
    const int row = lstLeft->currentRow();
    const int number = row >= 0 ? EntryAt(lstLeft, row).data : 0;
    ShowImagePreview(number);
    cmdPlay->setEnabled(isBird(number));
}

// Recording the list first matters even when nothing is selected, as cmdPlay_Click looks up its
// row in whichever list was used last.
void frmSelectSplash::lstRight_Click()
{
    m_lastClicked = ListClicked::Right;
    m_preview->clear();
    const int number = lstRight->selectedData();
    if (number != 0)
        ShowImagePreview(number);
}

void frmSelectSplash::cmdFromLeft_Click()
{
    const int row = lstLeft->currentRow();
    if (row >= 0)
        lstRight->addEntry(EntryAt(lstLeft, row));
}

void frmSelectSplash::cmdFromRight_Click()
{
    lstRight->removeSelected();
}

void frmSelectSplash::cmdUp_Click()
{
    lstRight->moveUp();
}

void frmSelectSplash::cmdDown_Click()
{
    lstRight->moveDown();
}

// Takes the pictures the left list shows at the moment, so the result depends on the filter: with
// four bird pictures listed, the order becomes those four. The filter itself is not reset.
void frmSelectSplash::cmdReset_Click()
{
    std::vector<OrderEntry> shown;
    for (int row = 0; row < lstLeft->count(); ++row)
        shown.push_back(EntryAt(lstLeft, row));
    lstRight->resetTo(std::move(shown));
}

void frmSelectSplash::cmdPlay_Click()
{
    const QListWidget* list = m_lastClicked == ListClicked::Left ? lstLeft : lstRight;
    const int row = list->currentRow();
    if (row < 0)
        return;
    const QString name = ImageName(m_imageNames, EntryAt(list, row).data);
    const QString song = MessageSongFile(m_context.settings().BirdSongsDirectory, name);
    // A picture without a song file ends here, before a window opens.
    if (song.isEmpty())
        return;
    // messageImageSeconds is an optional callback and is tested before the call; when it is not
    // set, 0 is passed as the duration.
    ShowBirdWindow(m_context.sound, song, m_context.messageImageSeconds ? m_context.messageImageSeconds() : 0,
                   this);
}

// The picture stays clickable while Play is disabled, so the button's state is checked here to
// make both ways of playing follow the same rule.
void frmSelectSplash::imgPreview_Click()
{
    if (cmdPlay->isEnabled())
        cmdPlay_Click();
}

void frmSelectSplash::cmdOK_Click()
{
    // Updates the record before SaveDialogSettings runs. The number of listed pictures goes along
    // with the order, whose entries are numbers into that list.
    StoreMessageSelection(m_context.settings(), lstRight->orderData(), filterOption(),
                          static_cast<int>(m_imageNames.size()));
    SaveDialogSettings(m_context, this);
    // Another optional callback, run only after the new selection is stored and saved.
    if (m_context.unloadDoneWindow)
        m_context.unloadDoneWindow();
    accept();
}

void frmSelectSplash::cmdCancel_Click()
{
    reject();
}

// The dialog lives on the stack, so an order that was not confirmed disappears with it on return.
bool ShowMessageSelection(DialogContext& context, QWidget* parent)
{
    frmSelectSplash dialog(context, parent);
    if (!dialog.hasImages())
        return false;
    return dialog.exec() == QDialog::Accepted;
}
