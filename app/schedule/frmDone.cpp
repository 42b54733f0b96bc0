/*
 * Shows the closing window of a break and prepares the message picture that follows it. The
 * constructor runs Form_Load, which writes the next-break text and, when messages are on, lets
 * chooseMessage store the new position in the order and the display time. CloseDialog later looks
 * the picture's name up from that position; OK, the timer and Escape all lead there, while Unload
 * goes round it. DoneShowing in the shared state is true from loading until the window goes.
 */
#include "frmDone.h"

#include "ApplyLanguage.h"
#include "BreakRules.h"
#include "BreakTexts.h"
#include "FormPlacement.h"
#include "KelvaraState.h"
#include "MediaLength.h"
#include "MessageFiles.h"
#include "MessageImages.h"
#include "MessagePicture.h"
#include "NextBreakWindow.h"
#include "ProgramFolder.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The suite's icon beside the text; a missing file leaves the box empty.
QPixmap smallPicture(const QString& programFolder)
{
    QPixmap icon(InFolder(programFolder, QStringLiteral("kelvara.png")));
    // Scaling a null pixmap only produces a Qt warning, so it is returned as it is.
    if (icon.isNull())
        return icon;
    return icon.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

frmDone::frmDone(KelvaraState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state)
{
    setObjectName(QStringLiteral("frmDone"));
    setWindowTitle(QStringLiteral("Kelvara"));
    setModal(true);
    buildControls();

    tmrDone.setObjectName(QStringLiteral("tmrDone"));
    tmrDone.setInterval(4000);
    connect(&tmrDone, &QTimer::timeout, this, &frmDone::CloseDialog);
    connect(cmdOK, &QPushButton::clicked, this, &frmDone::CloseDialog);

    Form_Load();
    // Started after loading, so that the time spent listing images or measuring a song does not
    // shorten the four seconds.
    tmrDone.start();
}

frmDone::~frmDone()
{
    // Covers a window destroyed without having been closed first.
    m_state.windows.DoneShowing = false;
}

void frmDone::buildControls()
{
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedSize(48, 48);
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setPixmap(smallPicture(m_state.programFolder));

    lblDone = new QLabel(QStringLiteral("Finished!"), this);
    lblDone->setObjectName(QStringLiteral("lblDone"));
    QFont big = lblDone->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    lblDone->setFont(big);

    lblNext = new QLabel(QStringLiteral("Next stretch in 30 minutes."), this);
    lblNext->setObjectName(QStringLiteral("lblNext"));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);

    auto* texts = new QVBoxLayout;
    texts->addWidget(lblDone);
    texts->addWidget(lblNext);
    auto* top = new QHBoxLayout;
    top->addWidget(Picture1, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
    // Wide enough for the longer texts of other languages.
    setMinimumWidth(TwipsToPixels(4500));
}

void frmDone::Form_Load()
{
    m_state.windows.DoneShowing = true;
    ApplyLanguage(m_state.lang, this);

    const Settings& settings = m_state.settings;
    const int32_t minutes = doneWindowMinutes(breakContextFrom(m_state.clock, settings.TimeToStretch),
                                              m_state.timer.WaitMinutes, settings.Interval);
    const QString text =
        DoneNextText(minutes, [this](const char* key) { return m_state.LangText(QByteArrayView(key)); });
    lblNext->setText(text);

    // The size is fixed only after translation and the next-break text, so that it fits what is
    // really shown.
    adjustSize();
    setFixedSize(size());
    CenterForm(this);

    const int imageCount =
        ListMessageImages(m_state.programFolder, settings.BirdSongsDirectory, m_imageNames);
    if (settings.ShowMessages && settings.SplashSequenceCount > 0) {
        chooseMessage(imageCount);
        placeBelowMiddle();
    }
}

// Steps to the next place in the picture order, saves it, and works out how long the picture
// stays. SplashSequence holds image numbers counted from 1, so a value of 4 means
// m_imageNames.at(3).
void frmDone::chooseMessage(int imageCount)
{
    Settings& settings = m_state.settings;
    // A place outside the list starts over: with 5 images, 0 or 6 becomes 1, while 3 is left to
    // AdvanceImage.
    if (settings.CurrentImageSeq < 1 || settings.CurrentImageSeq > imageCount)
        settings.CurrentImageSeq = 1;
    else
        AdvanceImage(settings, m_state.programFolder);
    // The clamp keeps the index within 0 to 128 even when more images than that are listed.
    const int d = settings.SplashSequence[std::clamp<int>(settings.CurrentImageSeq, 0, 128)];
    SaveSettings(m_state.settingsContext);

    // Entry 0 is the general display time; it stands unless the image has a song or a time of its
    // own.
    m_state.windows.MessageImageSeconds = settings.ImageSeconds[0];
    if (d < 1 || d > imageCount || d > 128)
        return;
    const QString& name = m_imageNames.at(d - 1);
    if (!name.contains(QLatin1Char('.')))
        return;
    // A JPG stays for a time derived from the length of its sound file, and its own ImageSeconds
    // entry is not consulted. Other images use their entry if it is above zero.
    if (IsJpgName(name)) {
        const QString song = SoundFileFor(InFolder(settings.BirdSongsDirectory, name));
        m_state.windows.MessageImageSeconds = MessageImageSecondsForSong(GetMediaLength(m_state.sound, song));
    } else if (settings.ImageSeconds[d] > 0) {
        m_state.windows.MessageImageSeconds = settings.ImageSeconds[d];
    }
}

void frmDone::placeBelowMiddle()
{
    // Overrides the centring done in Form_Load: the window stays centred across, with its top edge
    // 90 twips below the middle. A screen 16200 twips high gives 8190.
    const QSize screen = ScreenSizeTwips(this);
    const QSize window = WindowSizeTwips(this);
    MoveWindowTwips(this, QPoint(screen.width() / 2 - window.width() / 2, screen.height() / 2 + 90));
}

void frmDone::CloseDialog()
{
    tmrDone.stop();
    const Settings& settings = m_state.settings;
    if (settings.ShowMessages && settings.SplashSequenceCount > 0) {
        // An order that names an image no longer on disk hands over no
        // name, so that no stale picture of an earlier break shows.
        const int seq = settings.CurrentImageSeq;
        // The order is read afresh while the names date from loading, so both numbers are checked
        // again. With 5 names, a d of 6 hands over an empty name.
        const int d = seq >= 0 && seq <= 128 ? settings.SplashSequence[seq] : 0;
        SetMessageImageFile(m_state.windows,
                            d >= 1 && d <= m_imageNames.size() ? m_imageNames.at(d - 1) : QString());
    }
    // Comes after the name is set, so that a caller waiting on the modal window finds it in place.
    accept();
    m_state.windows.DoneShowing = false;
}

void frmDone::reject()
{
    CloseDialog();
}

void frmDone::Unload()
{
    tmrDone.stop();
    SetMessageImageFile(m_state.windows, QString());
    // done() is called directly because reject() is overridden to run CloseDialog, which could set
    // a picture name again.
    done(QDialog::Rejected);
    m_state.windows.DoneShowing = false;
}

void frmDone::closeEvent(QCloseEvent* event)
{
    tmrDone.stop();
    m_state.windows.DoneShowing = false;
    // For a visible dialog the base class calls reject(), and so CloseDialog: the close box hands
    // the picture over just as OK does.
    QDialog::closeEvent(event);
}
