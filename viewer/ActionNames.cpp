#include "ActionNames.h"

ActionNameTable LoadActionNames(const LangLookup& langText)
{
    ActionNameTable names;
    names[0] = langText("NA");
    names[1] = langText("StretchNow");
    names[3] = langText("StretchInOne");
    names[4] = langText("StretchInFive");
    names[6] = langText("CancelStretch");
    names[7] = langText("TimedOut");
    return names;
}

QString GetAction(const ActionNameTable& names, int nAction)
{
    if (nAction >= 0 && nAction <= 7)
        return names[static_cast<size_t>(nAction)];
    return names[0];
}

QString CountCaption(int64_t count)
{
    // The blank stands where a minus sign would.
    if (count < 0)
        return QString::number(count);
    return QLatin1Char(' ') + QString::number(count);
}
