#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

// Points the system's temporary folder (TMPDIR) at a fresh folder of the
// test's own for its lifetime, so the files made there can be counted and
// are removed afterwards.
class PrivateTempFolder
{
public:
    PrivateTempFolder() : m_hadPrevious(qEnvironmentVariableIsSet("TMPDIR")), m_previous(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(m_folder.path()));
    }
    ~PrivateTempFolder()
    {
        if (m_hadPrevious)
            qputenv("TMPDIR", m_previous);
        else
            qunsetenv("TMPDIR");
    }
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    bool isValid() const
    {
        return m_folder.isValid() && QDir::tempPath() == QDir(m_folder.path()).absolutePath();
    }
    QString path() const { return m_folder.path(); }
    QStringList files() const
    {
        return QDir(m_folder.path()).entryList(QDir::Files | QDir::System, QDir::Name);
    }

private:
    QTemporaryDir m_folder;
    bool m_hadPrevious;
    QByteArray m_previous;
};
