/*
 * Helpers for tests that run the programs as child processes: one starts a program headless in its
 * folder, one polls a condition while Qt events are delivered, and one asks the kernel whether a
 * process has ended.
 */
#include "ProgramRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <cerrno>
#include <csignal>

void StartProgram(QProcess& process, const QString& folder, const QString& program,
                  const QStringList& arguments)
{
    QProcessEnvironment env = process.processEnvironment();
    if (env.isEmpty())
        env = QProcessEnvironment::systemEnvironment();
    // Inserted last, so these two values win over any the caller set.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kelvara.*.info=true"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(folder + QLatin1Char('/') + program, arguments);
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        // The condition is tested before the deadline, so it is checked at least once even with a
        // time-out of 0.
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

bool ProcessHasEnded(qint64 pid)
{
    if (pid <= 0)
        return true;
    // Signal 0 only probes. Any error but ESRCH, such as EPERM, means that the process exists.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The name in parentheses may itself hold a ')', so the last one counts. In "12 (a) b) Z" it
    // is at 8, and the state letter at 10.
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && close + 2 < line.size() && line.at(close + 2) == 'Z';
}
