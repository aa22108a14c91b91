#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "app/sysex_senders.h"
#include "tests/app/sent_messages.h"
#include "textrope/textrope.h"

namespace {

using namespace app_test;

class SysExMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLibrarianState();
    ASSERT_TRUE(OpenSimulatedOutput());
  }
  void TearDown() override {
    if (midilink::HMIDIOUT != nullptr) CloseAndTakeSent();
  }
  Textrope ST;
};

// A whole message for the unit from its function and data bytes ("02 6C 00 ..."): the header
// before them, and after them the checksum (the XOR of every byte before it, AND 7Fh) and F7.
std::string Framed(std::string_view functionAndData) {
  std::string bytes = BytesFromHex("F0 00 01 74 03") + BytesFromHex(functionAndData);
  unsigned char checksum = 0;
  for (unsigned char b : bytes) checksum ^= b;
  bytes += static_cast<char>(checksum & 0x7F);
  bytes += '\xF7';
  return HexBytes(bytes);
}

// Each row: the radios (block, side, X/Y), the cab index, what is sent.
TEST_F(SysExMessages, EveryMessageOfEveryBlockSideAndState) {
  struct {
    BYTE number, side, xy;
    LONG cabToSend;
    std::function<void(Textrope&)> send;
    std::string bytes;
  } cases[] = {
      // block id, parameter (left cab, right cab, mode), value, query
      {0, 0, 0, 0, GetCabinetNumber, Framed("02 6C 00 00 00 00 00 00 00")},
      {0, 1, 0, 0, GetCabinetNumber, Framed("02 6C 00 02 00 00 00 00 00")},
      {1, 0, 0, 0, GetCabinetNumber, Framed("02 6D 00 00 00 00 00 00 00")},
      {1, 1, 0, 0, GetCabinetNumber, Framed("02 6D 00 02 00 00 00 00 00")},
      {0, 1, 1, 0, GetCabinetMode, Framed("02 6C 00 0C 00 00 00 00 00")},
      {1, 0, 0, 0, GetCabinetMode, Framed("02 6D 00 0C 00 00 00 00 00")},
      // block id, X/Y, query or set
      {0, 0, 1, 0, GetCabinetXY, Framed("11 6C 00 00 00")},
      {1, 1, 1, 0, GetCabinetXY, Framed("11 6D 00 00 00")},
      {0, 0, 0, 0, SetCabinetXY, Framed("11 6C 00 00 01")},
      {0, 0, 1, 0, SetCabinetXY, Framed("11 6C 00 01 01")},
      {1, 1, 0, 0, SetCabinetXY, Framed("11 6D 00 00 01")},
      {1, 0, 1, 0, SetCabinetXY, Framed("11 6D 00 01 01")},
      // all cabs
      {1, 1, 1, 0, RequestCabList, Framed("12 7F 7F")},
      // block id, parameter, the cab index in 7-bit groups low first, set
      {0, 0, 0, 149, SelectCabOnAxeFX, "F0 00 01 74 03 02 6C 00 00 00 15 01 00 01 7D F7"},
      {1, 1, 0, 0, SelectCabOnAxeFX, "F0 00 01 74 03 02 6D 00 02 00 00 00 00 01 6A F7"},
      {0, 1, 0, 127, SelectCabOnAxeFX, Framed("02 6C 00 02 00 7F 00 00 01")},
      {1, 0, 0, 128, SelectCabOnAxeFX, Framed("02 6D 00 00 00 00 01 00 01")},
      {0, 0, 0, 16383, SelectCabOnAxeFX, Framed("02 6C 00 00 00 7F 7F 00 01")},
      {1, 0, 0, 5000, SelectCabOnAxeFX, Framed("02 6D 00 00 00 08 27 00 01")},
  };
  for (const auto& c : cases) {
    CAB::Number = c.number;
    CAB::Side = c.side;
    CAB::Switch = c.xy;
    GLO::CabToSend = c.cabToSend;
    c.send(ST);
  }
  const auto sent = CloseAndTakeSent();
  ASSERT_EQ(sent.size(), std::size(cases));
  for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i], cases[i].bytes) << "row " << i;
}

TEST_F(SysExMessages, RenameCarriesSlotPaddedNameAndChecksum) {
  GLO::CabToSend = 0;
  GLO::CabName = "abc";
  EXPECT_TRUE(RenameUserCabinet(ST));
  GLO::CabToSend = 127;
  GLO::CabName = std::string(31, 'Z');
  EXPECT_TRUE(RenameUserCabinet(ST));
  GLO::CabToSend = 41;
  GLO::CabName = "Room 7 ~";
  EXPECT_TRUE(RenameUserCabinet(ST));
  const auto sent = CloseAndTakeSent();
  ASSERT_EQ(sent.size(), 3u);
  std::string zeros;
  for (int i = 0; i < 29; ++i) zeros += " 00";
  EXPECT_EQ(sent[0], "F0 00 01 74 03 2D 00 61 62 63" + zeros + " 4B F7");
  std::string zs;
  for (int i = 0; i < 31; ++i) zs += " 5A";
  EXPECT_EQ(sent[1], Framed("2D 7F" + zs + " 00")) << "byte 39 always stays 00h";
  std::string name = " 52 6F 6F 6D 20 37 20 7E";
  for (int i = 0; i < 24; ++i) name += " 00";
  EXPECT_EQ(sent[2], Framed("2D 29" + name));
}

TEST_F(SysExMessages, RenameRefusesWhatTheMessageCannotCarry) {
  struct {
    LONG slot;
    std::string name;
  } refused[] = {
      {128, "abc"},  // the slot travels as one data byte
      {-1, "abc"},
      {0, ""},
      {0, std::string(32, 'a')},    // longer than the name field
      {0, "caf\xE9"},               // a byte of 80h or more
      {0, std::string("a\0b", 3)},  // control bytes
  };
  for (const auto& r : refused) {
    GLO::CabToSend = r.slot;
    GLO::CabName = r.name;
    EXPECT_FALSE(RenameUserCabinet(ST)) << r.slot << " '" << r.name << "'";
  }
  EXPECT_TRUE(CloseAndTakeSent().empty());
}

}  // namespace
