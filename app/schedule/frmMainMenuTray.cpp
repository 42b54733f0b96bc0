// The tray icon, its menu, the options request and the help buttons of the
// main window.

#include "BreakTexts.h"
#include "Clock.h"
#include "HelpBook.h"
#include "KelvaraIcon.h"
#include "KelvaraState.h"
#include "NotifyingTrayIcon.h"
#include "SoundPlayback.h"
#include "frmMainMenu.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QUrl>

Q_LOGGING_CATEGORY(lcTray, "kelvara.tray", QtWarningMsg)

void frmMainMenu::setTrayIcon(std::unique_ptr<TrayIcon> icon)
{
    if (TrayIcon1)
        disconnect(TrayIcon1.get(), nullptr, this, nullptr);
    TrayIcon1 = std::move(icon);
    if (!TrayIcon1)
        return;
    connect(TrayIcon1.get(), &TrayIcon::trayEvent, this, &frmMainMenu::TrayIcon1_Event);
    if (m_menu)
        TrayIcon1->setMenu(m_menu->mnuFile);
}

void frmMainMenu::AddToTray()
{
    if (!TrayIcon1) {
        // Without a tray the icon stays out of sight; it appears should a
        // tray come later. Kelvara runs on, and starting it again brings
        // its window forward.
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            qCWarning(lcTray, "kelvara: this desktop has no tray; start kelvara again to open its window");
        setTrayIcon(MakeDesktopTrayIcon(m_state.LangText("NotifyBegin")));
    }
    TrayIcon1->add(windowIcon(), QStringLiteral("Kelvara"));
    TrayIcon1->setFlag(true);
    m_state.saveNotice.setShow([this](const QString& title, const QString& text) {
        if (TrayIcon1)
            TrayIcon1->showNotice(title, text);
    });
    SetTrayTip();
}

void frmMainMenu::SetTrayTip()
{
    m_tipMinutes.reset();
    showTrayTip(m_state.LangText("TrayTip"));
}

void frmMainMenu::SetTrayTipTime(int32_t minutes)
{
    m_tipMinutes = minutes;
    showTrayTip(TrayTipTimeText(minutes, [this](const char* key) { return m_state.LangText(key); }));
}

void frmMainMenu::showTrayTip(const QString& tip)
{
    // The tip is asked for every second but changes once a minute at most;
    // each set is a round trip to the tray, so an unchanged tip is left be.
    if (TrayIcon1 && TrayIcon1->tip() != tip)
        TrayIcon1->setTip(tip);
}

void frmMainMenu::SetMenuCaptions()
{
    if (!m_menu)
        m_menu = std::make_unique<frmMenu>(*this, m_state);
    m_menu->mnuOpen->setText(m_state.LangText("OpenKelvara"));
    m_menu->mnuOptions->setText(m_state.LangText("OptionsKelvara"));
    m_menu->mnuEndSession->setText(m_state.LangText("EndSession"));
    m_menu->mnuQuit->setText(m_state.LangText("QuitKelvara"));
    if (TrayIcon1)
        TrayIcon1->setMenu(m_menu->mnuFile);
}

void frmMainMenu::DisplayOptions()
{
    if (!m_inTray && !isHidden() && !m_state.dialogs.OptionsOpen) {
        cmdOptions_Click();
        return;
    }
    OptionsRequested = true;
}

void frmMainMenu::TrayIcon1_Event(int event)
{
    BreakTimerState& timer = m_state.timer;
    switch (event) {
    case TrayIcon::BalloonShown:
        timer.BalloonShownAt = PlatformTimer(m_state.clock);
        break;
    case TrayIcon::BalloonClosed:
        timer.BalloonShownAt = 0;
        m_state.statLog.LogAction(7);
        break;
    case TrayIcon::BalloonClicked:
        timer.BalloonShownAt = 0;
        if (TrayIcon1)
            TrayIcon1->hideBalloon();
        m_state.statLog.LogAction(1);
        m_menu->mnuOpen_Click();
        break;
    case TrayIcon::OpenRequest:
        m_menu->mnuOpen_Click();
        break;
    case TrayIcon::MenuRequest:
        // Ending the session only makes sense while a break is on screen.
        m_menu->mnuEndSession->setEnabled(!m_inTray && !isHidden());
        break;
    default:
        break;
    }
}

void frmMainMenu::cmdHelp_Click()
{
    ShowHelpFile(QStringLiteral("Kelvara"));
}

void frmMainMenu::cmdVozi_Click()
{
    ShowHelpFile(QStringLiteral("Vozi"));
}

void frmMainMenu::ShowHelpFile(const QString& baseName)
{
    const QDir folder(m_state.programFolder);
    const auto open = [this](const QString& path) {
        const bool opened = OpenHelpFile ? OpenHelpFile(QUrl::fromLocalFile(path))
                                         : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        if (!opened) {
            qCWarning(lcTray, "kelvara: no viewer could open %s",
                      qUtf8Printable(QDir::toNativeSeparators(path)));
            QMessageBox::warning(this, m_state.LangText("MessageBox"), m_state.LangText("ErrHelpViewer"));
        }
        return opened;
    };
    // A folder or an unreadable file under a help file's name is no help file.
    const auto usable = [](const QString& path) {
        const QFileInfo info(path);
        return info.isFile() && info.isReadable();
    };
    // The compiled help comes first, the older help file next, then the help
    // book that ships with the suite.
    const QString chm = folder.filePath(baseName + QStringLiteral(".chm"));
    if (usable(chm)) {
        open(chm);
        return;
    }
    const QString hlp = folder.filePath(baseName + QStringLiteral(".hlp"));
    if (usable(hlp)) {
        if (open(hlp))
            m_state.schedule.HelpShown = true;
        return;
    }
    const QString book = HelpBookPath(m_state.programFolder, baseName);
    if (usable(book)) {
        open(book);
        return;
    }
    PlaySoundFile(m_state.sound, QStringLiteral("Asterisk"), false);
    QMessageBox::warning(this, m_state.LangText("MessageBox"), m_state.LangText("ErrHelpFile"));
}
