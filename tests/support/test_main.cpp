/*
 * Fixes the settings folder, locale, time zone and the Qt and SDL drivers before anything reads
 * them, then runs the tests. QApplication picks its platform when it is constructed, so the
 * variables have to be set first.
 */
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char* argv[])
{
    // Every test process gets a configuration folder of its own, so tests
    // never see each other's settings, nor the user's.
    const QByteArray configRoot = qgetenv("XDG_CONFIG_HOME");
    // Lives until main returns, because its destructor deletes the folder the tests write to.
    QTemporaryDir configHome(configRoot.isEmpty() ? QString()
                                                  : QString::fromLocal8Bit(configRoot) + "/run-XXXXXX");
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C.UTF-8");
    qputenv("TZ", "UTC");
    // A value set by the caller wins, here and below.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    if (qEnvironmentVariableIsEmpty("KELVARA_BIN_DIR"))
        qputenv("KELVARA_BIN_DIR", KELVARA_BIN_DIR);
    if (qEnvironmentVariableIsEmpty("KELVARA_SOURCE_DIR"))
        qputenv("KELVARA_SOURCE_DIR", KELVARA_SOURCE_DIR);

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
