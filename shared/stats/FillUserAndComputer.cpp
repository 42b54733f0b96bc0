/*
 * Turns the login name and the host name into the two fixed-size name fields of a record; a lookup
 * that fails gives an empty text, which becomes a field of blanks.
 */
#include "FillUserAndComputer.h"

#include <pwd.h>
#include <unistd.h>

namespace {

QByteArray nameField(const QByteArray& raw)
{
    const qsizetype nul = raw.indexOf('\0');
    return (nul < 0 ? raw : raw.left(nul)).trimmed();
}

QByteArray loginName()
{
    // getpwuid is not reentrant; everything that records statistics runs on
    // the user-interface thread.
    const passwd* entry = ::getpwuid(::geteuid());
    return entry && entry->pw_name ? QByteArray(entry->pw_name) : QByteArray();
}

QByteArray hostName()
{
    char buffer[1024] = {};
    // The last byte is held back and stays zero, so a cut-off name still ends in a terminator.
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return {};
    return QByteArray(buffer);
}

} // namespace

void SetUserAndComputer(StatRecord& record, const QByteArray& user, const QByteArray& computer)
{
    record.UserName = PadName(nameField(user));
    record.ComputerName = PadName(nameField(computer));
}

void FillUserAndComputer(StatRecord& record)
{
    SetUserAndComputer(record, loginName(), hostName());
}
