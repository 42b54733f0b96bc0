#pragma once

#include "StatRecord.h"

#include <QByteArray>

// Sets UserName and ComputerName of a record to the login name of the
// effective user and the host name, as the system gives them.
void FillUserAndComputer(StatRecord& record);

// Sets the two name fields from texts as the system returns them: each is
// cut at its first NUL, stripped of surrounding blanks, then padded with
// blanks or cut to the 128 bytes of its field.
void SetUserAndComputer(StatRecord& record, const QByteArray& user, const QByteArray& computer);
