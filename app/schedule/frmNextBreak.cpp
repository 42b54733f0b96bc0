/*
 * Shows the time left until the next break in a small window of fixed size. The constructor builds
 * the controls and then loads texts and position, in that order, because placing the window needs
 * its final size. After that SetLabel feeds it, and the first of close event or destructor stores
 * where it stood.
 */
#include "frmNextBreak.h"

#include "ApplyLanguage.h"
#include "BreakTexts.h"
#include "FormPlacement.h"
#include "KelvaraState.h"
#include "ProgramFolder.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// Clamps before narrowing, so that a far-off position cannot wrap round: 40000 twips is stored as
// 32767, where a bare cast would give -25536.
int16_t toStoredTwips(int pixels)
{
    return static_cast<int16_t>(std::clamp(PixelsToTwips(pixels), int{std::numeric_limits<int16_t>::min()},
                                           int{std::numeric_limits<int16_t>::max()}));
}

} // namespace

frmNextBreak::frmNextBreak(KelvaraState& state, std::function<void()> openKelvara, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state), m_openKelvara(std::move(openKelvara))
{
    setObjectName(QStringLiteral("frmNextBreak"));
    // The window role tells kelvara's windows of the same title apart for
    // the window manager (and for whoever looks at them from outside).
    setWindowRole(objectName());
    setWindowTitle(QStringLiteral("Kelvara"));
    buildControls();
    Form_Load();
}

frmNextBreak::~frmNextBreak()
{
    // Covers a window deleted without having been closed; after a close this does nothing.
    Form_QueryUnload();
}

void frmNextBreak::buildControls()
{
    imgStretch = new QLabel(this);
    imgStretch->setObjectName(QStringLiteral("imgStretch"));
    imgStretch->setFixedSize(32, 32);
    imgStretch->setAlignment(Qt::AlignCenter);
    const QPixmap icon(InFolder(m_state.programFolder, QStringLiteral("kelvara.png")));
    if (!icon.isNull())
        imgStretch->setPixmap(icon.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // QLabel has no double-click signal, so eventFilter watches for the event instead.
    imgStretch->installEventFilter(this);

    lblNext = new QLabel(QStringLiteral("Next Stretch in 00:00"), this);
    lblNext->setObjectName(QStringLiteral("lblNext"));
    lblNext->setMinimumWidth(TwipsToPixels(2400));

    progressNext = new QProgressBar(this);
    progressNext->setObjectName(QStringLiteral("progressNext"));
    progressNext->setRange(0, 100);
    progressNext->setTextVisible(false);

    auto* texts = new QVBoxLayout;
    texts->addWidget(lblNext);
    texts->addWidget(progressNext);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(imgStretch, 0, Qt::AlignVCenter);
    layout->addLayout(texts, 1);
    adjustSize();
    // Fixed while the placeholder caption is in place, so the window keeps its size as the caption
    // changes.
    setFixedSize(size());
}

void frmNextBreak::Form_Load()
{
    m_state.windows.NextBreakShowing = true;
    m_state.windows.NextBreak = this;
    ApplyLanguage(m_state.lang, this);
    NextPrefix = NextPrefixText([this](const char* key) { return m_state.LangText(QByteArrayView(key)); });

    const Settings& settings = m_state.settings;
    // A stored pair of 0, 0 counts as no position, and the window goes to the lower right. On a
    // screen of 15360 by 11520 twips, a window of 3000 by 900 lands at 11860, 9620.
    if (settings.CountdownLeft != 0 || settings.CountdownTop != 0) {
        MoveWindowTwips(this, QPoint(settings.CountdownLeft, settings.CountdownTop));
    } else {
        const QSize screen = ScreenSizeTwips(this);
        const QSize window = WindowSizeTwips(this);
        MoveWindowTwips(
            this, QPoint(screen.width() - window.width() - 500, screen.height() - window.height() - 1000));
    }
    // Clears the placeholder, so no made-up time is seen before the first SetLabel.
    lblNext->setText(QString());
    progressNext->setValue(0);
}

void frmNextBreak::SetLabel(int32_t seconds)
{
    const NextBreakLabel label = NextBreakLabelFor(seconds, m_state.timer.NextBreakSpan, NextPrefix);
    // Called every second: only what changed is set, so nothing is redrawn
    // for a value that stays.
    if (lblNext->text() != label.caption)
        lblNext->setText(label.caption);
    if (progressNext->value() != label.bar)
        progressNext->setValue(label.bar);
}

void frmNextBreak::Form_QueryUnload()
{
    if (m_unloaded)
        return;
    // Set before anything else, so a later call from the destructor neither saves again nor marks
    // a newer countdown window as gone.
    m_unloaded = true;
    m_state.windows.NextBreakShowing = false;
    // Measured from the screen's corner, as the position is given back when
    // the window loads again.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Global position less the screen's origin: x 2020 on a screen that begins at 1920 gives 100.
    // With no screen at all the global position is kept.
    const QPoint at = pos() - (screen ? screen->geometry().topLeft() : QPoint());
    m_state.settings.CountdownLeft = toStoredTwips(at.x());
    m_state.settings.CountdownTop = toStoredTwips(at.y());
    SaveSettings(m_state.settingsContext);
}

void frmNextBreak::imgStretch_DblClick()
{
    // Calling an empty std::function would throw.
    if (m_openKelvara)
        m_openKelvara();
}

void frmNextBreak::closeEvent(QCloseEvent* event)
{
    Form_QueryUnload();
    event->accept();
}

bool frmNextBreak::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgStretch && event->type() == QEvent::MouseButtonDblClick) {
        imgStretch_DblClick();
        // The double click is used up here; other events take their normal way.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
