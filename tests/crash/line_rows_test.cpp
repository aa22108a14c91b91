// The one line row the records keep where the line table starts several at one address: the row
// whose code runs there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/debug_records/line_rows.h"

namespace {

// Source files of the rows: a program's own file and a header whose code is inlined into it.
constexpr std::uint32_t kOwn = 0, kHeader = 1;

// A row as "rva:line@file", with "*" after it where it begins a statement.
std::string RowText(const LineRow& row) {
  return std::to_string(row.rva) + ":" + std::to_string(row.line) + "@" + (row.module == kOwn ? "own" : "header") +
         (row.statement ? "*" : "");
}

std::string RowsText(const std::vector<LineRow>& rows) {
  std::string text;
  for (const LineRow& row : rows) text += (text.empty() ? "" : " ") + RowText(row);
  return text;
}

TEST(DebugRecords, OneLineRowPerAddressIsTheLastOrTheStatementOfItsFileBeforeIt) {
  const struct Case {
    const char* what;
    std::vector<LineRow> rows;  // in the line table's order
    const char* kept;
  } cases[] = {
      {"no rows", {}, ""},
      {"one row an address", {{0x10, 5, kOwn, true}, {0x14, 6, kOwn, false}}, "16:5@own* 20:6@own"},
      // A call whose argument is made by a header's inlined code of no bytes: the header's rows
      // start there too, but the code is the call's.
      {"the caller's line, not a header's statement before the last row",
       {{0x10, 173, kHeader, false}, {0x10, 63, kOwn, true}, {0x10, 74, kHeader, true}, {0x10, 74, kHeader, false},
        {0x10, 63, kOwn, false}},
       "16:63@own"},
      {"the statement of the last row's file directly before it, on another line",
       {{0x10, 74, kHeader, true}, {0x10, 291, kOwn, true}, {0x10, 292, kOwn, false}}, "16:291@own*"},
      {"the last of the file's statements before it",
       {{0x10, 60, kOwn, true}, {0x10, 61, kOwn, true}, {0x10, 62, kOwn, false}}, "16:61@own*"},
      // A procedure of the same file inlined with no bytes before the call its result is passed to.
      {"not a statement of the same file cut off by another file's rows",
       {{0x10, 115, kOwn, true}, {0x10, 505, kHeader, true}, {0x10, 505, kHeader, false}, {0x10, 172, kOwn, false}},
       "16:172@own"},
      {"the last row where only other files' rows begin statements",
       {{0x10, 74, kHeader, true}, {0x10, 60, kOwn, false}}, "16:60@own"},
      {"the last row where none begins a statement", {{0x10, 60, kOwn, false}, {0x10, 74, kHeader, false}},
       "16:74@header"},
      {"the last row where it begins a statement", {{0x10, 60, kOwn, true}, {0x10, 74, kHeader, true}},
       "16:74@header*"},
      {"a statement at another address is not taken", {{0x0C, 60, kOwn, true}, {0x10, 61, kOwn, false}},
       "12:60@own* 16:61@own"},
      // Units of a program come in any order; the rows of one address keep theirs.
      {"sorted by address, rows of one address in their order",
       {{0x20, 8, kHeader, false}, {0x10, 5, kOwn, true}, {0x10, 6, kOwn, true}, {0x20, 7, kOwn, false},
        {0x18, 9, kOwn, true}},
       "16:6@own* 24:9@own* 32:7@own"},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(RowsText(OneRowPerAddress(each.rows)), each.kept) << each.what << ": " << RowsText(each.rows);
  }
}

}  // namespace
