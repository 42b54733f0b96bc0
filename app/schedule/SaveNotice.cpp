/*
 * Shows or queues one notice for each kind of failed save, with separate flags for records and
 * settings.
 */
#include "SaveNotice.h"

#include <utility>

void SaveNotice::setShow(Show show)
{
    m_show = std::move(show);
    if (!m_show)
        return;
    // The list is emptied before the first text is shown, so a later setShow() cannot repeat them.
    for (const QString& text : std::exchange(m_waiting, {}))
        m_show(m_langText("MessageBox"), text);
}

void SaveNotice::recordNotSaved(const QString& path, const QString& reason)
{
    notify(m_toldRecord, "NoticeRecordNotSaved", path, reason);
}

void SaveNotice::settingsNotSaved(const QString& path, const QString& reason)
{
    notify(m_toldSettings, "NoticeSettingsNotSaved", path, reason);
}

void SaveNotice::notify(bool& told, const char* key, const QString& path, const QString& reason)
{
    if (told)
        return;
    told = true;
    QString text = m_langText(key);
    // Without the language file the notice still says what happened.
    if (text.isEmpty())
        text = QStringLiteral("%1: %2");
    // Both values go in at once, so a "%2" inside path stays as it is.
    text = text.arg(path, reason);
    if (m_show)
        m_show(m_langText("MessageBox"), text);
    else
        m_waiting.append(text);
}
