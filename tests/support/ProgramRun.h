#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Starts one of the built programs from a program folder, with logging of
// the start-up category switched on so tests can read what it did. An
// environment the process was given beforehand is kept (else the test's
// own is used).
void StartProgram(QProcess& process, const QString& folder, const QString& program,
                  const QStringList& arguments = {});
// Polls until the condition holds or the time is up; lets events run.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);
// True when the process with that id no longer runs (gone or a zombie).
bool ProcessHasEnded(qint64 pid);
