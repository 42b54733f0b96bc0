#pragma once

#include <QString>

#include <array>

class LangTable;

// The titles of the report list's columns: Date, Time, Action, User,
// Machine.
using ColumnTitles = std::array<QString, 5>;

// The titles from the language file; a title the file lacks stays English.
ColumnTitles LoadColumnTitles(const LangTable& language);
