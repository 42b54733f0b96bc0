#pragma once

#include "OrderRules.h"

#include <QStringList>

#include <vector>

// The lines of the bird list: for each bird name numbered i from 1 whose
// name ends in ".jpg" (any case), its name without the extension and one
// space, with i as its data.
std::vector<OrderEntry> BirdListEntries(const QStringList& birdNames);
