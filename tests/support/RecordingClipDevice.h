/*
 * Stands in for a clip player without showing anything: each command is appended to commands as
 * text, and the set of open ids decides whether it succeeds. A test marks paths as unopenable
 * beforehand, sets positions for ids that open returned, and reads commands afterwards. Asking for
 * a position is not recorded.
 */
#pragma once

#include "ClipDevice.h"

#include <QRect>
#include <QStringList>

#include <map>
#include <optional>
#include <set>

// A clip player that records every command and reports the frame positions
// a test sets; every open succeeds unless the path is marked unopenable,
// with ids counting from 1.
class RecordingClipDevice final : public ClipDevice
{
public:
    QStringList commands;
    std::set<QString> unopenable;
    // Keyed by clip id; open resets the entry to 0, so a test must set a position after opening.
    std::map<int16_t, int32_t> positions;

    int16_t open(const QString& path, QWidget*) override
    {
        commands << QStringLiteral("open ") + path;
        // A refused open is recorded but uses up no id: after one failure the first success still
        // returns 1.
        if (unopenable.count(path))
            return 0;
        m_open.insert(++m_lastId);
        positions[m_lastId] = 0;
        return m_lastId;
    }
    bool window(int16_t id, QWidget*) override { return record(QStringLiteral("window"), id); }
    bool put(int16_t id, const QRect&) override { return record(QStringLiteral("put"), id); }
    bool play(int16_t id, bool repeat) override
    {
        return record(repeat ? QStringLiteral("play repeat") : QStringLiteral("play"), id);
    }
    bool pause(int16_t id) override { return record(QStringLiteral("pause"), id); }
    bool stop(int16_t id) override { return record(QStringLiteral("stop"), id); }
    bool close(int16_t id) override
    {
        // The result is taken before the id is erased, so the first close returns true and a
        // second one false.
        const bool known = record(QStringLiteral("close"), id);
        m_open.erase(id);
        return known;
    }
    std::optional<int32_t> position(int16_t id) override
    {
        if (!m_open.count(id))
            return std::nullopt;
        return positions[id];
    }

private:
    // Notes the command even for an id that is not open, for example "play 3", and returns whether
    // it is open.
    bool record(const QString& command, int16_t id)
    {
        commands << QStringLiteral("%1 %2").arg(command).arg(id);
        return m_open.count(id) > 0;
    }

    std::set<int16_t> m_open;
    int16_t m_lastId = 0;
};
