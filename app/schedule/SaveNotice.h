#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Tells a desktop user, once per run and kind, that a break record or the
// settings could not be saved, with the reason: otherwise only stderr
// would know. A notice that comes before there is anywhere to show it (the
// tray is not up yet) waits until there is.
class SaveNotice
{
public:
    using LangText = std::function<QString(const char* key)>;
    using Show = std::function<void(const QString& title, const QString& text)>;

    explicit SaveNotice(LangText langText) : m_langText(std::move(langText)) {}

    // Where notices go from now on; shows one that waited.
    void setShow(Show show);

    // A record did not reach the statistics file at path.
    void recordNotSaved(const QString& path, const QString& reason);
    // The settings did not reach the settings file at path.
    void settingsNotSaved(const QString& path, const QString& reason);

private:
    void notify(bool& told, const char* key, const QString& path, const QString& reason);

    LangText m_langText;
    Show m_show;
    bool m_toldRecord = false;
    bool m_toldSettings = false;
    QStringList m_waiting; // texts that came before setShow
};
