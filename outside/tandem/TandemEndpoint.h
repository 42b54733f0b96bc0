#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;

// The listening side of the window helper: a running kelvara answers the
// requests of fnFindRunningApp, fnShowWindow and fnCloseApp through it.
// Connections from other users are refused.
class TandemEndpoint : public QObject
{
    Q_OBJECT
public:
    // The longest request line taken ("show", "quit", "hello" and their
    // line end are far shorter); a client that sends more is dropped.
    static constexpr qint64 kMaxRequestLine = 256;

    explicit TandemEndpoint(QObject* parent = nullptr);
    ~TandemEndpoint() override;

    // Starts listening for the program folder; false when that is not
    // possible (another instance listens, or no private socket folder).
    bool listen(const QByteArray& folder);
    QString socketPath() const { return m_path; }

signals:
    void showRequested();
    void quitRequested();

private:
    void onNewConnection();

    QLocalServer* m_server = nullptr;
    QString m_path;
};
