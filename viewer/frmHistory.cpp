/*
 * Lets the user pick a first and a last day in two calendars and puts them into m_range as day
 * numbers. The constructor builds the widgets, applies the language, preselects the current month
 * and only then fixes the size. Each button handler sets both ends of m_range before it closes the
 * dialog with accept or reject.
 */
#include "frmHistory.h"

#include "ApplyLanguage.h"
#include "Clock.h"
#include "FormPlacement.h"

#include <QCalendarWidget>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The width of a calendar whose seven columns each hold the longest short day
// name of its locale with the margins of a cell: Qt's own size leaves the
// German "Mo." cut when the dialog is no wider than its buttons.
int CalendarWidthForDayNames(const QCalendarWidget& calendar)
{
    // Bold text usually runs wider, so measuring in bold leaves room for day names in either
    // weight.
    QFont font = calendar.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const QLocale locale = calendar.locale();
    // Two digits set the least width, since the columns also hold the day numbers.
    int widest = metrics.horizontalAdvance(QStringLiteral("00"));
    // QLocale counts from 1 for Monday to 7 for Sunday. Both forms are measured because a language
    // may write a name differently when it stands alone.
    for (int day = 1; day <= 7; ++day)
        widest = std::max({widest, metrics.horizontalAdvance(locale.dayName(day, QLocale::ShortFormat)),
                           metrics.horizontalAdvance(locale.standaloneDayName(day, QLocale::ShortFormat))});
    constexpr int kCellMargins = 12;
    constexpr int kFrame = 4;
    // A widest text of 24 pixels gives 7 * (24 + 12) + 4 = 256.
    return 7 * (widest + kCellMargins) + kFrame;
}

} // namespace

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
        // Both calendars share this name; the index property tells them apart, 0 for From and 1
        // for To.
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

    // Comes after the children are created and named, and before adjustSize, so that the size is
    // taken with the language applied.
    ApplyLanguage(language, this);
    // The whole of the current month, to its real last day.
    const auto [first, last] = MonthBounds(clock.now().date());
    calDate[0]->setSelectedDate(first);
    calDate[1]->setSelectedDate(last);
    for (QCalendarWidget* calendar : calDate)
        calendar->setMinimumWidth(CalendarWidthForDayNames(*calendar));
    // Takes in the minimum widths just set; centring comes last because it depends on the final
    // size.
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
    // Differs from Cancel in From, -1 against 0, and in closing with accept.
    m_range.From = -1;
    m_range.To = 0;
    accept();
}

void frmHistory::cmdCancel_Click()
{
    // Cancel overwrites m_range as well, so the values it held before are not kept.
    m_range.From = 0;
    m_range.To = 0;
    reject();
}
