#pragma once

#include <QString>

// Files a hostile or careless neighbour can leave where the programs read
// and write. Each returns false when it cannot be made here.

// A FIFO at path.
bool MakeFifo(const QString& path);
// A symbolic link at link to target, owned by another user (the one
// nobody logs in as). Only root can give a link away: false otherwise.
bool MakeForeignLink(const QString& target, const QString& link);
// A symbolic link of one's own.
bool MakeOwnLink(const QString& target, const QString& link);
