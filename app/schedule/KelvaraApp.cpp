#include "KelvaraApp.h"

#include "FormHelpers.h"
#include "LoadLanguageFile.h"
#include "Profile.h"
#include "SettingsContext.h"
#include "SettingsKey.h"
#include "SoundPlayback.h"
#include "StretchLibrary.h"
#include "frmAskOptions.h"
#include "frmMainMenu.h"
#include "tandem.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>

Q_LOGGING_CATEGORY(lcStartup, "kelvara.startup", QtWarningMsg)

namespace {

// The folder as the window helper expects it: no trailing separator, the
// root folder as "/".
QByteArray FolderWithoutTrailingSeparator(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return QFile::encodeName(folder);
}

} // namespace

bool CheckColourDepth(const LangTable& lang)
{
    const ScreenCapabilities caps = ScreenCaps();
    if (caps.planes * caps.bitsPerPixel >= 8)
        return true;
    QMessageBox::information(nullptr, lang.LangText("MessageBox"), lang.LangText("256Color"));
    return false;
}

KelvaraApp::KelvaraApp(const Clock& clock, QString programFolder, QStringList arguments)
    : m_state(clock, std::move(programFolder)), m_arguments(std::move(arguments))
{
}

KelvaraApp::~KelvaraApp() = default;

KelvaraApp::StartResult KelvaraApp::Main()
{
    // Every text shown from here on comes from the language table.
    LoadLanguageFile(m_state.lang, m_state.programFolder, QStringLiteral("KELVARA.LNG"));

    // A second copy started from the same folder brings the first one
    // forward and ends silently, before reading anything else.
    const QByteArray folder = FolderWithoutTrailingSeparator(m_state.programFolder);
    if (const TandemHandle running = fnFindRunningApp(folder); running >= 1) {
        fnShowWindow(running);
        return StartResult::Ended;
    }
    if (!m_endpoint.listen(folder))
        qCWarning(lcStartup, "kelvara: cannot listen for other copies of this folder");
    QObject::connect(&m_endpoint, &TandemEndpoint::showRequested, [this] {
        qCInfo(lcStartup, "kelvara: asked to come forward");
        if (m_mainMenu)
            m_mainMenu->bringForward();
    });
    QObject::connect(&m_endpoint, &TandemEndpoint::quitRequested, [this] { closeForUninstall(); });

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_state.flags = ParseCommandLine(m_arguments);

    m_state.schedule = ScheduleState{};
    m_state.settings.IniPath = DefaultIniPath();

    // The stretch table comes first: the settings need it for the default
    // stretch sequence.
    Settings& settings = m_state.settings;
    // The defaults file is read once, for the pause lengths and the settings.
    const ProfileReader defaults(settings.IniPath);
    const int16_t stretchCount =
        LoadStretchLibrary(m_state.programFolder, m_state.Stretches, settings,
                           [&defaults](const QString& section, const QString& key, int defaultValue) {
                               return defaults.integer(section, key, defaultValue);
                           });
    std::vector<int16_t> numbers;
    for (int i = 1; i <= stretchCount; ++i)
        numbers.push_back(m_state.Stretches[i].Number);
    LoadSettings(m_state.settingsContext, numbers, defaults);

    if (stretchCount == 0) {
        QGuiApplication::restoreOverrideCursor();
        PlaySoundFile(m_state.sound, QStringLiteral("Asterisk"), false);
        QMessageBox::critical(nullptr, m_state.LangText("MessageBox"), m_state.LangText("NoStretchesOnDisk"));
        return StartResult::Ended;
    }

    if (!m_state.flags.StartupMode)
        CheckColourDepth(m_state.lang);

    m_mainMenu = std::make_unique<frmMainMenu>(m_state);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(app, &QGuiApplication::commitDataRequest, m_mainMenu.get(), [this] {
            if (m_mainMenu->Form_QueryUnload(frmMainMenu::AppWindows))
                m_mainMenu->Form_Unload();
        });
    }
    m_mainMenu->show();

    QGuiApplication::restoreOverrideCursor();
    m_state.schedule.StretchAction = 0;

    if (!m_state.flags.StartupMode && m_state.settings.AskOptions) {
        frmAskOptions ask(m_state.lang, m_mainMenu.get());
        ask.exec();
        m_state.settings.AskOptions = !ask.DontShowAgain;
        SaveAskOptions(m_state.settingsContext);
        if (ask.ShowOptions)
            m_mainMenu->DisplayOptions();
    }
    m_mainMenu->AddToTray();

    if (m_state.flags.StartupMode) {
        // Going to sleep: the resize handling hides the window and counts
        // the first break from now.
        m_mainMenu->EndSession();
        m_mainMenu->showMinimized();
    } else {
        m_mainMenu->StartFirstBreak();
    }

    m_state.schedule.StretchAction = 0;
    return StartResult::Running;
}

void KelvaraApp::closeForUninstall()
{
    qCInfo(lcStartup, "kelvara: asked to close");
    if (!m_mainMenu) {
        QCoreApplication::quit();
        return;
    }
    m_mainMenu->AllowUnload = true;
    m_mainMenu->Form_Unload();
}
