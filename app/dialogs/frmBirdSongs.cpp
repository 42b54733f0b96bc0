/*
 * Runs a modal dialog that lists the birds of the configured folder, previews the selected one and
 * opens a window that plays its song. Form_Load reads the names once into m_birdNames, and a list
 * row finds its name again through its item data, so list and names must stay in step. Selecting
 * the first row goes through the same slot as a selection by the user, which brings up the first
 * preview. ShowBirdSongs enters the event loop only when the constructor has found birds.
 */
#include "frmBirdSongs.h"

#include "ApplyLanguage.h"
#include "BirdSongList.h"
#include "DialogContext.h"
#include "DialogControls.h"
#include "FormPlacement.h"
#include "MessageFiles.h"
#include "MessageImages.h"
#include "MessagePicture.h"
#include "OrderListWidget.h"
#include "PicturePreview.h"
#include "ProgramFolder.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The designed size of the preview image, in the proportions of the bird
// previews (4:3).
constexpr QSize kPreviewBox(192, 144);
constexpr QSize kListSize(180, 160);

} // namespace

frmBirdSongs::frmBirdSongs(DialogContext& context, QWidget* parent)
    : QDialog(parent, kCloseBoxDialog), m_context(context)
{
    setObjectName(QStringLiteral("frmBirdSongs"));
    setWindowTitle(QStringLiteral("Bird Songs"));
    setModal(true);
    buildControls();
    // The controls must exist by now, and be connected: Form_Load fills the list, and its first
    // selection reaches the preview through the connections made in buildControls.
    Form_Load();
}

void frmBirdSongs::buildControls()
{
    frameBird = named(new QGroupBox(QStringLiteral("Select a Bird and Press Play"), this), "frameBird");
    lstBirds = named(new QListWidget(frameBird), "lstBirds");
    lstBirds->setSelectionMode(QAbstractItemView::SingleSelection);
    lstBirds->setFixedSize(kListSize);
    m_preview = new PicturePreview(kPreviewBox, frameBird);
    imgPreview = m_preview->image();
    auto* frameLayout = new QHBoxLayout(frameBird);
    frameLayout->addWidget(lstBirds, 0, Qt::AlignTop);
    frameLayout->addSpacing(8);
    frameLayout->addWidget(m_preview, 0, Qt::AlignCenter);

    lblInstructions =
        named(new QLabel(QStringLiteral("To stop playing a bird song, click on the image of the bird"), this),
              "lblInstructions");
    lblInstructions->setWordWrap(true);

    cmdPlay = named(new QPushButton(QStringLiteral("&Play"), this), "cmdPlay");
    cmdPlay->setToolTip(QStringLiteral("Play the selected sound"));
    cmdPlay->setDefault(true);
    cmdClose = named(new QPushButton(QStringLiteral("Close"), this), "cmdClose");
    cmdClose->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPlay);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frameBird);
    layout->addWidget(lblInstructions);
    layout->addLayout(buttons);
    // The layout holds the window at its size hint, so the window follows its captions and the
    // user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(lstBirds, &QListWidget::currentRowChanged, this, &frmBirdSongs::lstBirds_Click);
    // Double click, a click on the preview and the Play button share one slot, which looks up the
    // selection itself and needs no argument from the signals.
    connect(lstBirds, &QListWidget::itemDoubleClicked, this, &frmBirdSongs::cmdPlay_Click);
    connect(m_preview, &PicturePreview::clicked, this, &frmBirdSongs::cmdPlay_Click);
    connect(cmdPlay, &QPushButton::clicked, this, &frmBirdSongs::cmdPlay_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmBirdSongs::cmdClose_Click);
}

void frmBirdSongs::Form_Load()
{
    ApplyLanguage(m_context.lang, this);
    // The image passes its clicks to the preview box, which shows its tip.
    m_preview->setToolTip(imgPreview->toolTip());
    adjustSize();
    CenterForm(this);

    // The folder is read only here, so a bird added later does not appear until the dialog is
    // built again.
    m_birdNames = ListBirdNames(m_context.settings().BirdSongsDirectory);
    FillBirdList();
    if (lstBirds->count() == 0) {
        // The message goes over the parent, because this window is not on the screen yet.
        ShowDialogMessage(m_context, parentWidget(), "NoImages");
        return;
    }
    m_hasBirds = true;
}

void frmBirdSongs::FillBirdList()
{
    ShowEntries(lstBirds, BirdListEntries(m_birdNames));
    if (lstBirds->count() > 0)
        lstBirds->setCurrentRow(0);
}

QString frmBirdSongs::selectedBird() const
{
    const int row = lstBirds->currentRow();
    if (row < 0)
        return {};
    // The data counts from 1: with 3 birds the values 1 to 3 give the indexes 0 to 2, while 0 or 4
    // gives an empty name.
    const int number = EntryAt(lstBirds, row).data;
    return number >= 1 && number <= m_birdNames.size() ? m_birdNames.at(number - 1) : QString();
}

void frmBirdSongs::lstBirds_Click()
{
    // Cleared first, so that a row without a bird does not keep the picture of the previous one.
    m_preview->clear();
    const QString bird = selectedBird();
    if (!bird.isEmpty())
        ShowBirdPreview(bird);
}

void frmBirdSongs::ShowBirdPreview(const QString& birdName)
{
    m_preview->showBitmap(PreviewFileFor(InFolder(m_context.settings().BirdSongsDirectory, birdName)));
}

void frmBirdSongs::cmdPlay_Click()
{
    const QString bird = selectedBird();
    if (bird.isEmpty())
        return;
    const QString song = SoundFileFor(InFolder(m_context.settings().BirdSongsDirectory, bird));
    // The callback may be unset, so it is tested before the call and 0 is passed in its place.
    ShowBirdWindow(m_context.sound, song, m_context.messageImageSeconds ? m_context.messageImageSeconds() : 0,
                   this);
}

void frmBirdSongs::cmdClose_Click()
{
    accept();
}

void ShowBirdSongs(DialogContext& context, QWidget* parent)
{
    frmBirdSongs dialog(context, parent);
    // For an empty folder the constructor has already shown the message, so nothing more is said
    // here.
    if (dialog.hasBirds())
        dialog.exec();
}
