#pragma once
// The one line row the records keep where the line table starts several at one address.
#include <vector>

#include "debug_info.h"

// Sorts the rows by rva and keeps one row for each address: the last row there, or, where that
// row begins no statement, the last row that begins one among the rows of its source file
// directly before it at the address (no row of another file between them), if any. Rows at one
// address keep the order the line table gave them.
std::vector<LineRow> OneRowPerAddress(std::vector<LineRow> rows);
