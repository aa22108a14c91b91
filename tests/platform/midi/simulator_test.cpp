/*
 * Tests the simulated unit byte for byte, with its answers read from a pipe connected as the
 * program's input. Ask hands the request bytes to the simulator, then drains every piece from the
 * pipe as hex. Within a test the simulator keeps its state between asks, so the order of requests
 * matters. The tests cover block parameters and X/Y sides, the cab list, renaming user slots,
 * uploading a cab file, the cab file's name layout, fault injection, and recording and logging.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/midi/cab_file_format.h"
#include "platform/midi/device_sysex.h"
#include "platform/midi/simulator/simulator.h"
#include "tests/platform/midi/hex.h"

namespace {

using midi_test::Bytes;
using midi_test::Hex;

// The simulator wired to a pipe, as the program's input would see it.
class SimulatorAnswers : public ::testing::Test {
 protected:
  // Connected in the constructor and disconnected in the destructor body. That body runs before
  // the members are destroyed, so the simulator drops the pipe before the pipe goes away.
  SimulatorAnswers() { sim.ConnectProgramInput(&pipe); }
  ~SimulatorAnswers() override { sim.DisconnectProgramInput(&pipe); }

  // Every piece that has arrived, in order.
  std::vector<std::vector<BYTE>> Pieces() {
    std::vector<std::vector<BYTE>> pieces;
    // Each Receive waits up to 50 ms, so a piece that is already pending but delayed is still
    // collected.
    while (pipe.Pending()) {
      pipe.Receive([&](std::span<const BYTE> b) { pieces.emplace_back(b.begin(), b.end()); },
                   std::chrono::milliseconds(50));
    }
    return pieces;
  }
  // The answers to one message, one string of hex per piece.
  std::vector<std::string> Ask(const std::string& hex) {
    // The pipe is drained right after Receive, so only answers that are pending by then count.
    sim.Receive(Bytes(hex));
    std::vector<std::string> answers;
    for (const auto& piece : Pieces()) answers.push_back(Hex(piece));
    return answers;
  }
  std::string AskOne(const std::string& hex) {
    auto answers = Ask(hex);
    // A wrong count shows up as text in the failure. For example, no answer gives "answers: 0".
    return answers.size() == 1 ? answers[0] : "answers: " + std::to_string(answers.size());
  }

  midi::Simulator sim;
  midi::BytePipe pipe;
};

TEST_F(SimulatorAnswers, BlockParameterAndXYMessagesByteForByte) {
  // The cases run in order against one simulator, so later ones read state set by earlier ones,
  // such as the Y side's left cab or Cab 2's right cab.
  struct Case {
    const char* what;
    const char* request;
    const char* answer;
  } cases[] = {
      {"Cab 1 left cab", "F0 00 01 74 03 02 6C 00 00 00 00 00 00 00 68 F7", "F0 00 01 74 03 02 6C 00 00 00 00 00 00 00 68 F7"},
      {"Cab 1 right cab", "F0 00 01 74 03 02 6C 00 02 00 00 00 00 00 6A F7", "F0 00 01 74 03 02 6C 00 02 00 01 00 00 00 6B F7"},
      {"Cab 1 mode is two-sided", "F0 00 01 74 03 02 6C 00 0C 00 00 00 00 00 64 F7", "F0 00 01 74 03 02 6C 00 0C 00 02 00 00 00 66 F7"},
      {"Cab 2 mode is one-sided", "F0 00 01 74 03 02 6D 00 0C 00 00 00 00 00 65 F7", "F0 00 01 74 03 02 6D 00 0C 00 00 00 00 00 65 F7"},
      {"select 149 on Cab 1 left", "F0 00 01 74 03 02 6C 00 00 00 15 01 00 01 7D F7", "F0 00 01 74 03 02 6C 00 00 00 15 01 00 01 7D F7"},
      {"select 0 on Cab 2 right", "F0 00 01 74 03 02 6D 00 02 00 00 00 00 01 6A F7", "F0 00 01 74 03 02 6D 00 02 00 00 00 00 01 6A F7"},
      {"Cab 1 X/Y", "F0 00 01 74 03 11 6C 00 00 00 7B F7", "F0 00 01 74 03 11 6C 00 00 00 7B F7"},
      {"Cab 1 to Y", "F0 00 01 74 03 11 6C 00 01 01 7B F7", "F0 00 01 74 03 11 6C 00 01 01 7B F7"},
      {"Cab 1 now on Y", "F0 00 01 74 03 11 6C 00 00 00 7B F7", "F0 00 01 74 03 11 6C 00 01 00 7A F7"},
      {"Y has its own left cab", "F0 00 01 74 03 02 6C 00 00 00 00 00 00 00 68 F7", "F0 00 01 74 03 02 6C 00 00 00 02 00 00 00 6A F7"},
      {"Cab 1 back to X", "F0 00 01 74 03 11 6C 00 00 01 7A F7", "F0 00 01 74 03 11 6C 00 00 01 7A F7"},
      {"Cab 2 left cab", "F0 00 01 74 03 02 6D 00 00 00 00 00 00 00 69 F7", "F0 00 01 74 03 02 6D 00 00 00 04 00 00 00 6D F7"},
      {"Cab 2 right as selected above", "F0 00 01 74 03 02 6D 00 02 00 00 00 00 00 6B F7", "F0 00 01 74 03 02 6D 00 02 00 00 00 00 00 6B F7"},
      {"Cab 2 X/Y", "F0 00 01 74 03 11 6D 00 00 00 7A F7", "F0 00 01 74 03 11 6D 00 00 00 7A F7"},
      {"Cab 2 to Y", "F0 00 01 74 03 11 6D 00 01 01 7A F7", "F0 00 01 74 03 11 6D 00 01 01 7A F7"},
      {"Cab 2 to X", "F0 00 01 74 03 11 6D 00 00 01 7B F7", "F0 00 01 74 03 11 6D 00 00 01 7B F7"},
      {"no such block", "F0 00 01 74 03 02 6E 00 00 00 00 00 00 00 6A F7", "F0 00 01 74 03 64 02 01 61 F7"},
      {"cab beyond the table", "F0 00 01 74 03 02 6C 00 00 00 66 01 00 01 0E F7", "F0 00 01 74 03 64 02 01 61 F7"},
      {"bad checksum", "F0 00 01 74 03 02 6C 00 00 00 00 00 00 00 69 F7", "F0 00 01 74 03 64 02 03 63 F7"},
      {"another maker", "F0 00 01 75 03 02 6C 00 00 00 00 00 00 00 69 F7", "F0 00 01 74 03 64 02 03 63 F7"},
      {"too short for its function", "F0 00 01 74 03 02 6C 00 00 00 00 00 00 68 F7", "F0 00 01 74 03 64 02 03 63 F7"},
  };
  // The case's what text is added to any failure message.
  for (const auto& c : cases) EXPECT_EQ(AskOne(c.request), c.answer) << c.what;
  EXPECT_EQ(sim.Block(midi::Simulator::kCab2).x.rightCab, 0);
  EXPECT_EQ(sim.Block(midi::Simulator::kCab1).x.leftCab, 149);
  // After Cab 1 returns to X, Y still holds the left cab 2 it reported while selected.
  EXPECT_EQ(sim.Block(midi::Simulator::kCab1).y.leftCab, 2) << "Y keeps its own cab";
}

TEST_F(SimulatorAnswers, CabListAnswersEveryCabInIndexOrder) {
  // One request gets one piece for each cab.
  auto answers = Ask("F0 00 01 74 03 12 7F 7F 14 F7");
  ASSERT_EQ(answers.size(), 230u);
  EXPECT_EQ(answers[0], "F0 00 01 74 03 12 00 00 31 78 38 20 54 77 65 65 64 02 F7");  // "1x8 Tweed"
  std::vector<std::string> names;
  for (int index = 0; index < 230; ++index) {
    auto message = Bytes(answers[index]);
    ASSERT_TRUE(midi::IsWellFramedMessage(message)) << index;
    // The index comes as two 7-bit bytes, low byte first. For example, index 130 is 02 01, since 2
    // + 128 × 1 = 130.
    EXPECT_EQ(message[6] + 128 * message[7], index);
    // The name is everything after the index bytes except the last two bytes.
    names.emplace_back(message.begin() + 8, message.end() - 2);
  }
  // Ten sizes of thirteen voices each, then the user slots.
  const std::pair<int, const char*> listed[] = {
      {1, "1x8 Amber"},   {12, "1x8 Iron"},     {13, "1x10 Tweed"}, {64, "2x10 Iron"}, {65, "2x12 Tweed"},
      {100, "4x10 Willow"}, {129, "8x10 Iron"}, {130, "Empty"},     {229, "Empty"},
  };
  for (const auto& [index, name] : listed) EXPECT_EQ(names[index], name) << index;
  // The "Empty" entries are the 100 user slots, indexes 130 to 229.
  EXPECT_EQ(std::count(names.begin(), names.end(), "Empty"), 100);

  // After 133 factory names and one user name, the list has 134 entries. The user cab is index
  // 133, sent as 05 01 because 5 + 128 = 133.
  std::vector<std::string> factory(133, "F");
  sim.SetCabs(factory, {"Name"});
  answers = Ask("F0 00 01 74 03 12 7F 7F 14 F7");
  ASSERT_EQ(answers.size(), 134u);
  EXPECT_EQ(answers[133], "F0 00 01 74 03 12 05 01 4E 61 6D 65 37 F7");
  // A request with index 1 gets a status message for function 12 instead of a list entry.
  EXPECT_EQ(AskOne("F0 00 01 74 03 12 01 00 15 F7"), "F0 00 01 74 03 64 12 03 73 F7");
}

TEST_F(SimulatorAnswers, RenameOnlyExistingUserSlots) {
  auto rename = Bytes("F0 00 01 74 03 2D 00 61 62 63");
  // Padding to 39 bytes and adding two more gives 41, so the name field is bytes 7 to 38, which is
  // 32 bytes.
  rename.resize(39, 0x00);
  rename.push_back(0x4B);
  rename.push_back(0xF7);
  ASSERT_EQ(rename.size(), 41u);
  // User slot number 0 in byte 6 renames cab 130.
  EXPECT_EQ(AskOne(Hex(rename)), "F0 00 01 74 03 64 2D 00 4F F7");
  EXPECT_EQ(sim.CabName(130), "abc");

  // 100 would be cab 230, beyond the last cab, 229.
  rename[6] = 100;  // one past the last user slot
  midi::Reseal(rename);
  EXPECT_EQ(AskOne(Hex(rename)), "F0 00 01 74 03 64 2D 01 4E F7");

  // A name that fills all 32 bytes keeps 31 characters.
  for (size_t i = 7; i < 39; ++i) rename[i] = 'z';
  // Slot 99 maps to cab 130 + 99 = 229.
  rename[6] = 99;
  midi::Reseal(rename);
  EXPECT_EQ(AskOne(Hex(rename)), "F0 00 01 74 03 64 2D 00 4F F7");
  EXPECT_EQ(sim.CabName(229), std::string(31, 'z'));
}

// The messages of a cab file, one after another.
std::vector<std::vector<BYTE>> Messages(const std::vector<BYTE>& file) {
  // Starts with one empty message, and each F7 closes the current one and opens the next. The
  // final pop removes the empty one after the last F7, or any trailing bytes without an F7. An
  // empty file gives no messages.
  std::vector<std::vector<BYTE>> messages(1);
  for (BYTE b : file) {
    messages.back().push_back(b);
    if (b == 0xF7) messages.emplace_back();
  }
  messages.pop_back();
  return messages;
}

// Concatenates the messages, reversing Messages for a file that ends in F7.
std::vector<BYTE> Joined(const std::vector<std::vector<BYTE>>& messages) {
  std::vector<BYTE> bytes;
  for (const auto& message : messages) bytes.insert(bytes.end(), message.begin(), message.end());
  return bytes;
}

// Status answers are framed as function 0x64 carrying the function byte and its error code. For
// example, StatusHex(0x7A, 0) is the start's answer when nothing went wrong.
std::string StatusHex(BYTE function, BYTE error) {
  const BYTE data[] = {function, error};
  return Hex(midi::FrameMessage(0x64, data));
}

// Cab index 135, a user slot, on Cab 2 left: the slot a cab file goes into.
constexpr const char* kSelectUserSlot = "F0 00 01 74 03 02 6D 00 00 00 07 01 00 01 6E F7";

TEST_F(SimulatorAnswers, CabFileGoesIntoTheSelectedUserSlot) {
  const auto file = midi::MakeCabFile("New Cab  ", {});
  // The file is sent as 66 messages, a start, 64 data messages and a close, and each gets one
  // answer.
  ASSERT_EQ(file.size(), 11u + 64 * 170 + 8);
  auto answers = Ask(Hex(file));
  ASSERT_EQ(answers.size(), 66u);
  // Before a user slot is selected, the start is refused with 2 and the next message is refused
  // with 3.
  EXPECT_EQ(answers.front(), StatusHex(0x7A, 2)) << "a factory cab is selected";
  EXPECT_EQ(answers[1], StatusHex(0x7B, 3)) << "data without a start";

  // Twelve bytes in hex with single spaces take 12 × 3 − 1 = 35 characters, so the answer's last
  // bytes are not compared.
  EXPECT_EQ(AskOne(kSelectUserSlot).substr(0, 35), "F0 00 01 74 03 02 6D 00 00 00 07 01");
  answers = Ask(Hex(file));
  ASSERT_EQ(answers.size(), 66u);
  EXPECT_EQ(answers.front(), StatusHex(0x7A, 0));
  for (size_t i = 1; i <= 64; ++i) EXPECT_EQ(answers[i], StatusHex(0x7B, 0)) << i;
  EXPECT_EQ(answers.back(), StatusHex(0x7C, 0));
  EXPECT_EQ(sim.CabName(135), "New Cab") << "trailing blanks and NULs dropped";

  auto ownSlot = Messages(file);
  // Byte 6 of the start message is set to 0x05, giving a file with its own slot, which is refused
  // with 2.
  ownSlot[0][6] = 0x05;
  midi::Reseal(ownSlot[0]);
  EXPECT_EQ(Ask(Hex(Joined(ownSlot))).front(), StatusHex(0x7A, 2)) << "a file with its own slot";
  // Asking about another side moves the target: Cab 1 right holds a factory cab.
  AskOne("F0 00 01 74 03 02 6C 00 02 00 00 00 00 00 6A F7");
  EXPECT_EQ(Ask(Hex(file)).front(), StatusHex(0x7A, 2));
  // The refused upload leaves slot 135 as it was.
  EXPECT_EQ(sim.CabName(135), "New Cab");

  // A cab table changed under a file in flight takes the file's slot away with it.
  AskOne(kSelectUserSlot);
  auto messages = Messages(file);
  EXPECT_EQ(AskOne(Hex(messages.front())), StatusHex(0x7A, 0));
  // The table is replaced after the start was accepted, so the close fails with 3 and only one cab
  // remains.
  sim.SetCabs({"Factory"}, {});
  messages.erase(messages.begin());
  EXPECT_EQ(Ask(Hex(Joined(messages))).back(), StatusHex(0x7C, 3));
  EXPECT_EQ(sim.CabCount(), 1);
}

TEST_F(SimulatorAnswers, OnlyAWholeCabFileChangesTheSlot) {
  const auto good = Messages(midi::MakeCabFile("Fresh", {}));
  const auto& start = good.front();
  const auto& end = good.back();
  const std::vector<std::vector<BYTE>> data(good.begin() + 1, good.end() - 1);
  // before and after are taken by value, so the lists passed in stay unchanged. The result is
  // before, the first count data messages, then after.
  auto withData = [&](std::vector<std::vector<BYTE>> before, size_t count, std::vector<std::vector<BYTE>> after) {
    before.insert(before.end(), data.begin(), data.begin() + count);
    before.insert(before.end(), after.begin(), after.end());
    return before;
  };
  auto badChecksum = good;
  // The low bit of byte 50 in data message 10 is flipped without resealing.
  badChecksum[10][50] ^= 0x01;
  auto shortData = good;
  // Five bytes are removed from data message 5 and the message is resealed, so only its length is
  // off.
  shortData[5].erase(shortData[5].begin() + 20, shortData[5].begin() + 25);
  midi::Reseal(shortData[5]);
  const auto longName = Messages(midi::MakeCabFile("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef", {}));
  const auto highName = Messages(midi::MakeCabFile("Caf\xE9", {}));
  // This start and close, with only three data messages in between, still store the name, so their
  // lengths and the data count are not checked.
  const auto longStart = midi::FrameMessage(0x7A, std::vector<BYTE>{0x7F, 0x00, 0x10, 0x33});
  const auto longEnd = midi::FrameMessage(0x7C, std::vector<BYTE>{0x01, 0x02});
  const auto query = Bytes("F0 00 01 74 03 11 6C 00 00 00 7B F7");

  struct {
    const char* what;
    std::vector<std::vector<BYTE>> messages;
    const char* name;
  } cases[] = {
      {"the whole file", good, "Fresh"},
      {"a name of 32 characters", longName, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde"},
      {"a character above 7Fh", highName, "Caf?"},
      {"start and closing of other lengths, three data messages", withData({longStart}, 3, {longEnd}), "Fresh"},
      {"no closing message", withData({start}, 64, {}), "Empty"},
      {"broken off by another message", withData({start}, 64, {query, end}), "Empty"},
      {"a second start", withData(withData({start}, 10, {start}), 64, {end}), "Empty"},
      {"one checksum wrong", badChecksum, "Empty"},
      {"a data message of another length", shortData, "Empty"},
      {"no data message", {start, end}, "Empty"},
      {"closing alone", {end}, "Empty"},
  };
  // Each case starts from Reset and selects slot 135 again, so a rejected upload leaves the slot's
  // "Empty" name.
  for (const auto& c : cases) {
    sim.Reset();
    AskOne(kSelectUserSlot);
    Ask(Hex(Joined(c.messages)));
    EXPECT_EQ(sim.CabName(135), c.name) << c.what;
  }
}

TEST(CabFileFormat, NameCharactersGoFourToAChunkLowestBitsFirst) {
  const auto file = midi::MakeCabFile("abcd", {});
  // Offset 11 skips the start message and 8 more skip the first data message's leading bytes. The
  // next five bytes hold the four characters.
  const std::vector<BYTE> firstChunk(file.begin() + 11 + 8, file.begin() + 11 + 13);
  EXPECT_EQ(Hex(firstChunk), "61 44 0D 23 06");
  // The full 32-byte name field comes back, so "abcd" is followed by 28 NULs.
  EXPECT_EQ(midi::CabNameFromData(std::span(file).subspan(11, 170)), std::string("abcd") + std::string(28, '\0'));
}

TEST_F(SimulatorAnswers, FaultsShapeTheAnswers) {
  const std::string query = "F0 00 01 74 03 11 6C 00 00 00 7B F7";
  // Each call sets one fault, and every field not named keeps its default.
  sim.SetFaults({.silent = true});
  EXPECT_TRUE(Ask(query).empty());

  sim.SetFaults({.forceError = 5});
  EXPECT_EQ(AskOne(query), "F0 00 01 74 03 64 11 05 76 F7");

  sim.SetFaults({.truncateTo = 7});
  // Seven bytes of the twelve-byte reply are kept.
  EXPECT_EQ(AskOne(query), "F0 00 01 74 03 11 6C");

  sim.SetFaults({.splitInto = 5});
  // The twelve-byte reply arrives as pieces of 5, 5 and 2 bytes.
  EXPECT_EQ(Ask(query), (std::vector<std::string>{"F0 00 01 74 03", "11 6C 00 00 00", "7B F7"}));

  sim.SetFaults({.delay = std::chrono::milliseconds(150)});
  auto sent = std::chrono::steady_clock::now();
  sim.Receive(Bytes(query));
  // The reply is pending at once but arrives only after the delay, and Pieces' waits cover that
  // time.
  EXPECT_TRUE(pipe.Pending());
  auto pieces = Pieces();
  EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(150));
  ASSERT_EQ(pieces.size(), 1u);

  sim.SetFaults({});
  // Injected bytes come through as one piece, as given, without checking their framing.
  sim.Inject(Bytes("12 F7 F0 01"));
  EXPECT_EQ(Hex(Pieces().at(0)), "12 F7 F0 01");
}

TEST_F(SimulatorAnswers, RecordsAndLogsWhatItReceives) {
  auto log = std::filesystem::current_path() / "records-and-logs.log";
  std::filesystem::remove(log);
  sim.SetLogPath(log.string());
  // The trailing 90 40 is completed by 7F in the next call, and the second request arrives split
  // over two calls. Received holds three whole messages.
  sim.Receive(Bytes("F0 00 01 74 03 12 7F 7F 14 F7 90 40"));
  sim.Receive(Bytes("7F F0 00 01"));  // a message in pieces
  sim.Receive(Bytes("74 03 11 6C 00 00 00 7B F7"));
  auto received = sim.Received();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(Hex(received[1]), "90 40 7F");
  EXPECT_EQ(Hex(received[2]), "F0 00 01 74 03 11 6C 00 00 00 7B F7");

  std::ifstream in(log);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  // The log gets one hex line per whole message, in the order received.
  EXPECT_EQ(lines, (std::vector<std::string>{"F0 00 01 74 03 12 7F 7F 14 F7", "90 40 7F",
                                             "F0 00 01 74 03 11 6C 00 00 00 7B F7"}));
  sim.Reset();
  // Reset also clears what was received.
  EXPECT_TRUE(sim.Received().empty());
}

}  // namespace
