#include "line_rows.h"

#include <algorithm>
#include <iterator>

std::vector<LineRow> OneRowPerAddress(std::vector<LineRow> rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const LineRow& a, const LineRow& b) { return a.rva < b.rva; });
  // The code at an address is the last row's. Rows before it that a row of another file cuts
  // off belong to code of no bytes there (an inlined call that makes nothing, from a header or
  // from the same file), so they must not name the address; the rows of the last row's file
  // directly before it describe its own code, whose statement a debugger names.
  std::vector<LineRow> kept;
  for (auto first = rows.begin(); first != rows.end();) {
    const auto end = std::find_if(first, rows.end(), [&](const LineRow& row) { return row.rva != first->rva; });
    const auto last = std::prev(end);
    auto run = last;
    while (run != first && std::prev(run)->module == last->module) --run;
    const auto runStart = std::make_reverse_iterator(run);
    const auto statement = std::find_if(std::make_reverse_iterator(end), runStart,
                                        [](const LineRow& row) { return row.statement; });
    kept.push_back(statement != runStart ? *statement : *last);
    first = end;
  }
  return kept;
}
