/*
 * Tests Textrope's value operations against expected strings: setting with and without clipping,
 * Assign, Append and Prepend with separators and clip flags, slicing, padding, digesting, tracing
 * and freeing. The table-driven tests build a fresh Textrope for each row, so one row's value or
 * flags cannot reach the next. Positions are also given as kMinusOne to show how a caller's -1
 * behaves at either end of a range. The last test overrides three virtual methods to show that the
 * other methods reach them through the object.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/textrope/support.h"
#include "textrope/textrope.h"

namespace {

using namespace std::string_literals;

// In the slice table this value acts as "to the end" when it is the second position, and as out of
// range when it is the first: Slice(3, kMinusOne) gives "cdef" and Slice(kMinusOne, 2) gives "".
constexpr ULONG kMinusOne = 4294967295u;  // a caller's -1

// With clip 1 the trailing blanks are cut, while with clip 0 they are kept and ClipLength still
// measures 3 for "abc  ". An empty value leaves base64 as it was, and any non-empty value resets
// it to 0.
TEST(TextropeValue, SetValueClipsOnlyWhenAskedAndKeepsFlagsOnEmpty) {
  Textrope t;
  t.SetValue("abc  ", 1);
  EXPECT_EQ(t.value, "abc");
  t.SetValue("abc  ", 0);
  EXPECT_EQ(t.Length(), 5);
  EXPECT_EQ(t.ClipLength(), 3);
  t.base64 = 1;
  t.SetValue("", 0);
  EXPECT_EQ(t.Length(), 0);
  EXPECT_EQ(t.base64, 1);
  t.SetValue("x", 0);
  EXPECT_EQ(t.base64, 0);
}

// The view points into t.value itself, so each call reads from the bytes it replaces: first a
// tail, then a prefix as long as the whole current value.
TEST(TextropeValue, SetValueFromItsOwnBytes) {
  Textrope t;
  t.SetValue("abcdef");
  t.SetValue(std::string_view(t.value).substr(2));
  EXPECT_EQ(t.value, "cdef");
  t.SetValue(std::string_view(t.value).substr(0, 4));
  EXPECT_EQ(t.value, "cdef");
}

// Assign replaces the value whole, trailing blanks and all; GetVal gives it back as it is and
// ClipLen measures it without its trailing blanks (only 20h counts as a blank).
TEST(TextropeValue, AssignGetValAndClipLen) {
  struct Case {
    std::string assigned;
    LONG clipLen;
  } cases[] = {
      {"abc  ", 3}, {"  abc", 5}, {"   ", 0}, {"a\0 "s, 2}, {"a \0"s, 3}, {"a\t", 2}, {"x", 1}, {"", 0},
  };
  // Each row starts from a longer value with base64 set, so the last check can tell whether Assign
  // reset the flag. For example, "a \0" keeps ClipLen 3 because its last byte is a NUL, not a
  // blank.
  for (const auto& c : cases) {
    Textrope t;
    t.SetValue("an older, longer value");
    t.base64 = 1;
    t.Assign(c.assigned);
    EXPECT_EQ(t.value, c.assigned) << "'" << c.assigned << "'";
    EXPECT_EQ(t.GetVal(), c.assigned) << "'" << c.assigned << "'";
    EXPECT_EQ(t.ClipLen(), c.clipLen) << "'" << c.assigned << "'";
    EXPECT_EQ(t.base64, c.assigned.empty() ? 1 : 0) << "an empty value leaves the flags alone";
  }
}

// The table expects these results. Flag 1 clips trailing blanks, so "a " plus " " leaves "a". Flag
// 2 drops an empty or all-blank addition along with its separator. An empty start takes the
// addition with no separator. Prepending with flag 0 still gives "x,a" from "x  ".
TEST(TextropeValue, AppendAndPrependFlagMatrix) {
  struct Case {
    const char* start;
    bool prepend;
    std::string added;
    LONG clip;
    const char* sep;
    std::string expected;
  } cases[] = {
      {"", false, "x", 0, ",", "x"},
      {"a", false, "x", 0, ",", "a,x"},
      {"a", false, "x", 0, "", "ax"},
      {"a", false, "   ", 2, ",", "a"},
      {"a", false, "", 2, ",", "a"},
      {"a", false, "   ", 0, ",", "a,   "},
      {"a", false, "b ", 1, "", "ab"},
      {"a", false, "b ", 3, "", "ab"},
      {"a ", false, " ", 1, "", "a"},
      {"a", true, "x  ", 0, ",", "x,a"},
      {"", true, "x  ", 0, ",", "x  "},
      {"", true, "x  ", 1, ",", "x"},
      {"a", true, "  ", 2, ",", "a"},
      {"a ", true, "x", 1, "", "xa"},
      {"a", true, "x", 0, "", "xa"},
  };
  for (const auto& c : cases) {
    // The lambda captures the row, so one table drives both Prepend and Append.
    auto add = [&](Textrope& t) { c.prepend ? t.Prepend(c.added, c.clip, c.sep) : t.Append(c.added, c.clip, c.sep); };
    EXPECT_EQ(Edited(c.start, add), c.expected) << (c.prepend ? "prepend '" : "append '") << c.added << "' to '"
                                                << c.start << "' flags " << c.clip;
  }
}

// The low bytes are appended lowest first: 0x00434241 with count 3 gives 0x41, 0x42, 0x43, which
// is "ABC". Counts 0 and 5 append nothing. -1 with count 2 adds two 0xFF bytes. 0x7F with count 4
// adds 0x7F and then three zero bytes.
TEST(TextropeValue, AppendBinaryTakesLowBytesFirst) {
  Textrope t;
  t.AppendBinary(0x00434241, 3);
  EXPECT_EQ(t.value, "ABC");
  t.AppendBinary(0x00434241, 0);
  t.AppendBinary(0x00434241, 5);
  EXPECT_EQ(t.value, "ABC");
  t.AppendBinary(-1, 2);
  t.AppendBinary(0x7F, 4);
  EXPECT_EQ(t.value, "ABC\xFF\xFF\x7F\0\0\0"s);
}

// Growing pads with blanks and shrinking cuts. A negative length empties the value, just as 0
// does.
TEST(TextropeValue, SetLengthPadsWithBlanksAndEmpties) {
  Textrope t;
  t.SetValue("ab");
  t.SetLength(5);
  EXPECT_EQ(t.value, "ab   ");
  t.SetLength(1);
  EXPECT_EQ(t.value, "a");
  t.SetLength(0);
  EXPECT_EQ(t.Length(), 0);
  t.SetLength(2);
  EXPECT_EQ(t.value, "  ");
  t.SetLength(-4);
  EXPECT_EQ(t.Length(), 0);
}

// Slice takes inclusive 1-based first and last positions: (2,4) gives "bcd", a last position past
// the end is clipped (5,99 gives "ef"), and a first position past the end or after the last gives
// "". Sub takes a start and a count, so (5,10) gives "ef". Crop keeps first to last in place, with
// 0 meaning to the end, and leaves the value whole when the range is backward or starts past the
// end.
TEST(TextropeValue, SliceSubAndCropTable) {
  enum Op { kSlice, kSub, kCrop };
  struct Case {
    Op op;
    ULONG a, b;
    const char* expected;
  } cases[] = {
      {kSlice, 2, 4, "bcd"},    {kSlice, 0, 0, "abcdef"},        {kSlice, 5, 99, "ef"},
      {kSlice, 7, 9, ""},       {kSlice, 4, 2, ""},              {kSlice, 3, kMinusOne, "cdef"},
      {kSlice, kMinusOne, 2, ""}, {kSlice, kMinusOne, kMinusOne, ""}, {kSlice, 6, 6, "f"},
      {kSub, 5, 10, "ef"},      {kSub, 0, 2, "ab"},              {kSub, 2, 0, ""},
      {kSub, 7, 1, ""},         {kSub, 2, kMinusOne, "bcdef"},   {kSub, kMinusOne, 3, ""},
      {kCrop, 0, 3, "abcdef"},  {kCrop, 2, 0, "bcdef"},          {kCrop, 2, 4, "bcd"},
      {kCrop, 4, 2, "abcdef"},  {kCrop, 7, 0, "abcdef"},         {kCrop, 3, kMinusOne, "cdef"},
      {kCrop, kMinusOne, 2, "abcdef"},
  };
  for (const auto& c : cases) {
    Textrope t;
    t.SetValue("abcdef");
    std::string got;
    switch (c.op) {
      case kSlice: got = t.Slice(c.a, c.b); break;
      case kSub: got = t.Sub(c.a, c.b); break;
      case kCrop: t.Crop(c.a, c.b); got = t.value; break;
    }
    EXPECT_EQ(got, c.expected) << "op " << c.op << " (" << c.a << ", " << c.b << ")";
  }
  // An empty Textrope gives "" for any range and stays empty under Crop.
  Textrope empty;
  EXPECT_EQ(empty.Slice(1, 3), "");
  EXPECT_EQ(empty.Sub(1, 3), "");
  empty.Crop(1, 3);
  EXPECT_EQ(empty.Length(), 0);
}

// At most maxLen bytes come back; a shorter value comes back whole.
TEST(TextropeValue, GetValueCutsToMaxLen) {
  Textrope t;
  t.SetValue("abcdef");
  EXPECT_EQ(t.GetValue(3), "abc");
  EXPECT_EQ(t.GetValue(0), "");
  t.SetValue("ab");
  EXPECT_EQ(t.GetValue(3), "ab");
}

// Clipping stops at the last non-blank, so a NUL before the blank stays. Appending "\0" with a
// "\0" separator adds two bytes, making the length 6. After the prepend, Crop(2,3) keeps bytes 2
// to 3, which are "za".
TEST(TextropeValue, NulBytesAreOrdinaryBytes) {
  Textrope t;
  t.SetValue("a\0b\0 "s, 1);
  EXPECT_EQ(t.value, "a\0b\0"s);
  t.Append("\0"s, 0, "\0"s);
  EXPECT_EQ(t.Length(), 6);
  EXPECT_EQ(t.Slice(2, 3), "\0b"s);
  EXPECT_EQ(t.Sub(4, 2), "\0\0"s);
  t.Prepend("\0z"s, 0);
  EXPECT_EQ(t.value, "\0za\0b\0\0\0"s);
  t.Crop(2, 3);
  EXPECT_EQ(t.value, "za");
}

// The C string holds the clipped value followed by two NULs, while the Textrope keeps its blanks.
TEST(TextropeValue, ToCStringIsClippedAndDoublyTerminated) {
  Textrope t;
  t.SetValue("ab  ");
  auto text = t.ToCString();
  EXPECT_EQ(std::memcmp(text.get(), "ab\0\0", 4), 0);
  EXPECT_EQ(t.value, "ab  ");
}

// MD5 returns the digest as lowercase hex and leaves the value unchanged.
TEST(TextropeValue, MD5GivesTheDigest) {
  struct Case {
    std::string input, digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
  };
  for (const auto& c : cases) {
    Textrope t;
    t.SetValue(c.input);
    EXPECT_EQ(t.MD5(), c.digest) << c.input;
    EXPECT_EQ(t.value, c.input);
  }
}

// Free(0) empties only the value, and Free(1) also clears lines.
TEST(TextropeValue, FreeEmptiesValueAndOnRequestTheLines) {
  Textrope t;
  t.SetValue("x");
  t.lines.push_back({"one"});
  t.Free(0);
  EXPECT_EQ(t.Length(), 0);
  EXPECT_EQ(t.lines.size(), 1u);
  t.Free(1);
  EXPECT_TRUE(t.lines.empty());
}

// A freed value gives its block back: a large value must not stay held after Free.
TEST(TextropeValue, FreeGivesTheMemoryBack) {
  // A value of 1 MiB must leave under 64 bytes of capacity, so emptying the string without
  // releasing its buffer would fail.
  Textrope t;
  t.SetValue(std::string(1 << 20, 'v'));
  t.Free(0);
  EXPECT_LT(t.value.capacity(), 64u);
}

// The "[tx] " prefix is added only when the text holds no '['. A prefixed line loses its trailing
// blanks, while "value [v] " keeps them. With no argument the value is traced up to its first NUL,
// and an empty text still gives a line holding only the prefix.
TEST(TextropeTrace, PrefixUnlessTheTextHoldsABracket) {
  TraceCapture capture;
  Textrope t;
  t.Trace("[x] done");
  t.Trace("done  ");
  t.SetValue("value [v] ");
  t.Trace();
  t.SetValue("plain\0hidden"s);
  t.Trace();
  t.Trace(""s);
  EXPECT_EQ(capture.lines, (std::vector<std::string>{"[x] done", "[tx] done", "value [v] ", "[tx] plain", "[tx] "}));
}

// With logErrors at 0, ErrorTrap only stores lastError. Once it is set, each call traces "[tx]
// method: text" clipped of trailing blanks. A non-zero winErrorCode adds a line with the system's
// message for that code. lastError keeps at most 252 bytes, so 300 'e's are cut to 252.
TEST(TextropeErrorTrap, RecordsAndTracesOnlyWhenLogging) {
  TraceCapture capture;
  Textrope t;
  t.ErrorTrap("LoadFile", "quiet");
  EXPECT_EQ(t.lastError, "quiet");
  EXPECT_TRUE(capture.lines.empty());

  t.logErrors = 1;
  t.ErrorTrap("LoadFile  ", "loud  ");
  EXPECT_EQ(t.lastError, "loud  ");
  t.winErrorCode = 2;
  t.ErrorTrap("SaveFile", "failed");
  EXPECT_EQ(capture.lines, (std::vector<std::string>{
                               "[tx] LoadFile: loud",
                               "[tx] SaveFile: failed",
                               "[tx]   API Error: 2: The system cannot find the file specified.\r\n",
                           }));
  EXPECT_EQ(t.FormatMessage(2), "The system cannot find the file specified.\r\n");

  t.ErrorTrap("X", std::string(300, 'e'));
  EXPECT_EQ(t.lastError, std::string(252, 'e'));
}

// Methods reach one another through the object: an override changes its callers.
TEST(TextropeValue, MethodsCallThroughTheObject) {
  // Each of Append, Prepend, Crop and Assign goes through the overridden SetValue once, so sets
  // reaches 4. Length and Len return LengthA's count, and ClipLen returns ClipLength's count.
  struct Counting : Textrope {
    int sets = 0;
    LONG lengths = 0;
    LONG clipLengths = 0;
    void SetValue(std::string_view v, LONG clip) override {
      ++sets;
      Textrope::SetValue(v, clip);
    }
    LONG LengthA() override { return lengths; }
    LONG ClipLength() override { return clipLengths; }
  } t;
  t.Append("a", 0);
  t.Prepend("b", 0);
  t.Crop(1, 1);
  t.Assign("c ");
  EXPECT_EQ(t.sets, 4);
  EXPECT_EQ(t.value, "c ");
  t.lengths = 42;
  EXPECT_EQ(t.Length(), 42);
  EXPECT_EQ(t.Len(), 42);
  t.clipLengths = 7;
  EXPECT_EQ(t.ClipLen(), 7);
}

}  // namespace
