#pragma once

#include "DateRange.h"

#include <QDialog>

#include <array>

class Clock;
class LangTable;
class QCalendarWidget;
class QLabel;
class QPushButton;

// "Selection Report Criteria": asks for the report's date range. The
// buttons write their answer into the range it was given: OK the two
// calendar dates, "All Dates" From = -1, Cancel From = To = 0. Closing it by
// its frame leaves the range as it was.
class frmHistory : public QDialog
{
    Q_OBJECT
public:
    frmHistory(DateRange& range, const Clock& clock, const LangTable& language, QWidget* parent = nullptr);

    // calDate(0) is the start date, calDate(1) the end date.
    std::array<QCalendarWidget*, 2> calDate{};
    QLabel* lblFrom = nullptr;
    QLabel* lblTo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdNoDate = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdNoDate_Click();
    void cmdCancel_Click();

private:
    DateRange& m_range;
};
