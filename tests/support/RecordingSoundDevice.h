#pragma once

#include "SoundDevice.h"

#include <QStringList>

#include <functional>

// Records every request in the form it was sent. Alone it plays the part of
// a machine with `devices` output devices; given an inner device it passes
// every request on to it as well, so a test sees both what was sent and
// what was heard.
class RecordingSoundDevice final : public SoundDevice
{
public:
    explicit RecordingSoundDevice(SoundDevice* inner = nullptr) : m_inner(inner) {}

    QStringList requests;
    std::function<void(const QString&)> onRequest; // called after each request is recorded

    int devices = 1;
    bool volumeReadable = true;
    uint32_t volume = 0xFFFFFFFFu;
    QString lengthReply; // the answer to "Status ... length"

    bool PlaySoundA(const QString& name, uint32_t flags) override
    {
        record(QStringLiteral("PlaySoundA(\"%1\", %2)").arg(name).arg(flags));
        return m_inner ? m_inner->PlaySoundA(name, flags) : true;
    }

    int mciSendStringA(const QString& command, QString* reply = nullptr) override
    {
        record(QStringLiteral("mci ") + command);
        if (m_inner)
            return m_inner->mciSendStringA(command, reply);
        if (reply)
            *reply =
                command.endsWith(QLatin1String(" length"), Qt::CaseInsensitive) ? lengthReply : QString();
        return 0;
    }

    int waveOutGetNumDevs() override { return m_inner ? m_inner->waveOutGetNumDevs() : devices; }

    bool waveOutGetVolume(uint32_t& word) override
    {
        record(QStringLiteral("waveOutGetVolume"));
        if (m_inner)
            return m_inner->waveOutGetVolume(word);
        if (!volumeReadable || devices == 0)
            return false;
        word = volume;
        return true;
    }

    bool waveOutSetVolume(uint32_t word) override
    {
        record(QStringLiteral("waveOutSetVolume(0x%1)").arg(word, 8, 16, QLatin1Char('0')));
        if (m_inner)
            return m_inner->waveOutSetVolume(word);
        volume = word;
        return devices > 0;
    }

private:
    void record(const QString& request)
    {
        requests << request;
        if (onRequest)
            onRequest(request);
    }

    SoundDevice* m_inner;
};
