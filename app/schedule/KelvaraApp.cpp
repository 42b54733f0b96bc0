#include "KelvaraApp.h"

#include "FormHelpers.h"
#include "KelvaraIcon.h"
#include "LoadLanguage.h"
#include "Profile.h"
#include "SettingsContext.h"
#include "SettingsKey.h"
#include "SoundPlayback.h"
#include "StaleClips.h"
#include "StretchLibrary.h"
#include "StretchTranslation.h"
#include "TempFiles.h"
#include "frmAskOptions.h"
#include "frmMainMenu.h"
#include "tandem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QScopeGuard>

#include <cstdio>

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

KelvaraApp::~KelvaraApp()
{
    m_mainMenu.reset();
    // However the program ended, no clip it extracted stays behind.
    RemoveOwnClips(StripNulls(QDir::tempPath()));
}

KelvaraApp::StartResult KelvaraApp::Main()
{
    // Start-up runs before the program's event loop; an end asked for
    // meanwhile closes what start-up shows and makes it end here.
    m_starting = true;
    const auto started = qScopeGuard([this] { m_starting = false; });
    QObject::connect(&m_signals, &TerminationSignals::received, [this](int signalNumber) {
        qCInfo(lcStartup, "kelvara: asked to end by signal %d", signalNumber);
        endNow();
    });

    // Every text shown from here on comes from the language table.
    const LanguageLoad language =
        LoadLanguage(m_state.lang, m_state.programFolder, QStringLiteral("KELVARA.LNG"),
                     RequestedLanguages(m_arguments, LocaleEnvironment::fromProcess()));
    m_state.language = language.language;
    for (const QString& problem : language.problems)
        std::fprintf(stderr, "kelvara: %s\n", qUtf8Printable(problem));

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
            m_mainMenu->openKelvara();
    });
    QObject::connect(&m_endpoint, &TandemEndpoint::quitRequested, [this] {
        qCInfo(lcStartup, "kelvara: asked to close");
        endNow();
    });

    // Clips left behind by kelvaras of this user that are gone.
    RemoveStaleClips(StripNulls(QDir::tempPath()));

    // Every window of kelvara, its reminders and dialogs included, carries
    // the suite's icon.
    QApplication::setWindowIcon(KelvaraIcon(m_state.programFolder));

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
    TranslateStretchTexts(m_state.lang, m_state.Stretches, stretchCount);
    std::vector<int16_t> numbers;
    for (int i = 1; i <= stretchCount; ++i)
        numbers.push_back(m_state.Stretches[i].Number);
    LoadSettings(m_state.settingsContext, numbers, defaults);

    if (stretchCount == 0) {
        QGuiApplication::restoreOverrideCursor();
        PlaySoundFile(m_state.sound, QStringLiteral("Asterisk"), false);
        qCInfo(lcStartup, "kelvara: no stretch files; saying so");
        QMessageBox::critical(nullptr, m_state.LangText("MessageBox"), m_state.LangText("NoStretchesOnDisk"));
        return StartResult::Ended;
    }

    if (!m_state.flags.StartupMode)
        CheckColourDepth(m_state.lang);
    if (m_ending)
        return StartResult::Ended;

    m_mainMenu = std::make_unique<frmMainMenu>(m_state);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(app, &QGuiApplication::commitDataRequest, m_mainMenu.get(), [this] {
            if (m_mainMenu->Form_QueryUnload(frmMainMenu::AppWindows))
                m_mainMenu->Form_Unload();
        });
    }
    // Started asleep, the window goes straight to the tray: it is never put
    // on screen only to be taken off again.
    if (!m_state.flags.StartupMode)
        m_mainMenu->show();

    QGuiApplication::restoreOverrideCursor();
    m_state.schedule.StretchAction = 0;

    if (!m_state.flags.StartupMode && m_state.settings.AskOptions) {
        frmAskOptions ask(m_state.lang, m_mainMenu.get());
        qCInfo(lcStartup, "kelvara: asking whether to view the options");
        ask.exec();
        if (m_ending)
            return StartResult::Ended;
        m_state.settings.AskOptions = !ask.DontShowAgain;
        SaveAskOptions(m_state.settingsContext);
        if (ask.ShowOptions)
            m_mainMenu->DisplayOptions();
    }
    m_mainMenu->AddToTray();

    if (m_state.flags.StartupMode) {
        // Going to sleep: the window goes to the tray, which counts the
        // first break from now.
        m_mainMenu->EndSession();
        m_mainMenu->sendToTray();
    } else {
        m_mainMenu->StartFirstBreak();
    }

    m_state.schedule.StretchAction = 0;
    return m_ending ? StartResult::Ended : StartResult::Running;
}

void KelvaraApp::endNow()
{
    if (m_ending)
        return;
    m_ending = true;
    // Whatever question, message or reminder is open closes unanswered (a
    // reminder closed so counts as cancelled), so that no nested event loop
    // holds the end back.
    for (int open = 0; open < 16; ++open) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->close())
            break;
    }
    if (m_mainMenu && !m_mainMenu->isUnloaded()) {
        // The normal quit path: the break ends, the extracted clip goes, the
        // tray icon goes, and the windows store what they keep.
        m_mainMenu->AllowUnload = true;
        m_mainMenu->Form_Unload();
    }
    if (!m_starting)
        QCoreApplication::exit(0);
}
