#pragma once

#include "frmOptions.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

// Acts on the options dialogs as they show: runs `inside` with the first
// one, then presses Cancel on it unless `inside` closed it; any further
// dialog (one opened inside another, say) is counted and cancelled. The
// action runs outside the watching timer's slot, so the timer still sees
// a dialog that the action itself opens.
class OptionsAnswer
{
public:
    explicit OptionsAnswer(std::function<void(frmOptions&)> inside = {}) : m_inside(std::move(inside))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<frmOptions*>(QApplication::activeModalWidget());
            if (!dialog || std::find(m_seen.begin(), m_seen.end(), dialog) != m_seen.end())
                return;
            m_seen.emplace_back(dialog);
            ++seen;
            parent = dialog->parentWidget();
            const bool first = seen == 1;
            QMetaObject::invokeMethod(
                &m_timer,
                [this, target = QPointer<frmOptions>(dialog), first] {
                    if (target && first && m_inside)
                        m_inside(*target);
                    if (target && target->isVisible())
                        target->cmdCancel->click();
                },
                Qt::QueuedConnection);
        });
        m_timer.start();
    }

    int seen = 0;
    QWidget* parent = nullptr; // the window the last dialog was shown over

private:
    std::function<void(frmOptions&)> m_inside;
    std::vector<QPointer<frmOptions>> m_seen;
    QTimer m_timer;
};
