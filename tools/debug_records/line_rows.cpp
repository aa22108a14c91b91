#include "line_rows.h"

#include <algorithm>

std::vector<LineRow> OneRowPerAddress(std::vector<LineRow> rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const LineRow& a, const LineRow& b) { return a.rva < b.rva; });
  // A row that begins no statement is passed over where one that does starts at the same
  // address, even when it comes later and names another file (the caller's line after an
  // inlined call of no bytes there).
  std::vector<LineRow> kept;
  for (const LineRow& row : rows) {
    if (kept.empty() || kept.back().rva != row.rva) kept.push_back(row);
    else if (row.statement || !kept.back().statement) kept.back() = row;
  }
  return kept;
}
