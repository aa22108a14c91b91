#pragma once
// The one line row the records keep where the line table starts several at one address.
#include <vector>

#include "debug_info.h"

// Sorts the rows by rva and keeps one row for each address, the one a debugger names there: the
// last row that begins a statement, or the last row where none does. Rows at one address keep
// the order the line table gave them.
std::vector<LineRow> OneRowPerAddress(std::vector<LineRow> rows);
