#include "frmHistory.h"

#include "ApplyLanguage.h"
#include "Clock.h"
#include "FormPlacement.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmHistory::frmHistory(DateRange& range, const Clock& clock, const LangTable& language, QWidget* parent)
    : QDialog(parent), m_range(range)
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("Selection Report Criteria"));

    lblFrom = new QLabel(QStringLiteral("From:"), this);
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    lblTo = new QLabel(QStringLiteral("To:"), this);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    for (int i = 0; i < 2; ++i) {
        calDate[i] = new QCalendarWidget(this);
        calDate[i]->setObjectName(QStringLiteral("calDate"));
        calDate[i]->setProperty("index", i);
        calDate[i]->setGridVisible(true);
        calDate[i]->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        // Day numbers begin on 1 January 1980.
        calDate[i]->setMinimumDate(QDate(1980, 1, 1));
    }
    lblFrom->setBuddy(calDate[0]);
    lblTo->setBuddy(calDate[1]);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdNoDate = new QPushButton(QStringLiteral("All Dates"), this);
    cmdNoDate->setObjectName(QStringLiteral("cmdNoDate"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* calendars = new QGridLayout;
    calendars->addWidget(lblFrom, 0, 0);
    calendars->addWidget(lblTo, 0, 1);
    calendars->addWidget(calDate[0], 1, 0);
    calendars->addWidget(calDate[1], 1, 1);
    calendars->setHorizontalSpacing(16);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdNoDate);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(calendars);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmHistory::cmdOK_Click);
    connect(cmdNoDate, &QPushButton::clicked, this, &frmHistory::cmdNoDate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmHistory::cmdCancel_Click);

    ApplyLanguage(language, this);
    // The whole of the current month, to its real last day.
    const auto [first, last] = MonthBounds(clock.now().date());
    calDate[0]->setSelectedDate(first);
    calDate[1]->setSelectedDate(last);
    adjustSize();
    CenterForm(this);
}

void frmHistory::cmdOK_Click()
{
    m_range.From = DayNumberOf(calDate[0]->selectedDate());
    m_range.To = DayNumberOf(calDate[1]->selectedDate());
    accept();
}

void frmHistory::cmdNoDate_Click()
{
    m_range.From = -1;
    m_range.To = 0;
    accept();
}

void frmHistory::cmdCancel_Click()
{
    m_range.From = 0;
    m_range.To = 0;
    reject();
}
