/*
 * Drives the simulated unit through the multimedia calls. It is listed only when
 * BOXWRIGHT_SIMULATOR enables it, fetches a whole cab list and selects a cab, waits until idle
 * across delayed and split replies, carries a long reply across two input buffers, and refuses a
 * second open. Tests on SimulatorSession send through it, read its replies as hex strings and
 * check the log file of what was sent.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/midi/device_sysex.h"
#include "platform/midi/idle.h"
#include "platform/midi/midi_in.h"
#include "platform/midi/midi_out.h"
#include "platform/midi/simulator/simulator_backend.h"
#include "tests/platform/midi/hex.h"
#include "tests/platform/midi/simulator_session.h"

namespace {

using midi_test::Bytes;
using midi_test::DeviceNames;
using midi_test::SimulatorId;
using midi_test::SimulatorSession;

// Unset and "0" both hide the unit; "yes" lists it after the real ports, so its output id is the
// last device number.
TEST(SimulatedDevice, ListedOnlyWhenTheEnvironmentAsksForIt) {
  unsetenv("BOXWRIGHT_SIMULATOR");
  EXPECT_EQ(SimulatorId(true), -1);
  setenv("BOXWRIGHT_SIMULATOR", "0", 1);
  EXPECT_EQ(SimulatorId(false), -1);
  setenv("BOXWRIGHT_SIMULATOR", "yes", 1);
  auto names = DeviceNames(true);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "Boxwright Simulator") << "after the real ports";
  EXPECT_EQ(SimulatorId(false), static_cast<int>(midiOutGetNumDevs()) - 1);
  unsetenv("BOXWRIGHT_SIMULATOR");
}

// The refresh request brings 230 cab replies and the select is echoed back: 231 in all. Afterwards
// cab 1's leftCab is 149, and the log's first line is the request.
TEST_F(SimulatorSession, FetchesTheWholeCabListAndSelects) {
  Send("F0 00 01 74 03 12 7F 7F 14 F7");
  Send("F0 00 01 74 03 02 6C 00 00 00 15 01 00 01 7D F7");
  window.Settle();
  ASSERT_EQ(replies.size(), 231u);
  EXPECT_EQ(replies[0], "F0 00 01 74 03 12 00 00 31 78 38 20 54 77 65 65 64 02 F7");
  EXPECT_EQ(replies[230], "F0 00 01 74 03 02 6C 00 00 00 15 01 00 01 7D F7");
  EXPECT_EQ(midi::SimulatorInstance().Block(midi::Simulator::kCab1).x.leftCab, 149);
  EXPECT_EQ(midi::SimulatorInstance().Received().size(), 2u);

  std::ifstream in(log);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "F0 00 01 74 03 12 7F 7F 14 F7");
}

// With a 200 ms delay, a 20 ms wait must fail while a full wait succeeds. The three pieces still
// reach the program as one reply.
TEST_F(SimulatorSession, IdleWaitCoversDelayedAndSplitReplies) {
  midi::SimulatorInstance().SetFaults({.delay = std::chrono::milliseconds(200), .splitInto = 3});
  Send("F0 00 01 74 03 11 6D 00 00 00 7A F7");
  EXPECT_FALSE(midi::WaitUntilIdle(std::chrono::milliseconds(20))) << "the reply is still owed";
  EXPECT_TRUE(midi::WaitUntilIdle());
  MSG msg;
  while (PeekMessageA(&msg, true)) DispatchMessageA(&msg);
  EXPECT_EQ(replies, (std::vector<std::string>{"F0 00 01 74 03 11 6D 00 00 00 7A F7"}));
}

// A 20000-byte message fills one 16384-byte buffer and ends in the next.
TEST_F(SimulatorSession, ALongReplyFillsTheBufferAndGoesOnInTheNext) {
  std::vector<BYTE> huge(20000, 0x41);
  huge.front() = 0xF0;
  huge.back() = 0xF7;
  midi::SimulatorInstance().Inject(huge);
  window.Settle();
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(Bytes(replies[0]).size(), 16384u);
  EXPECT_EQ(Bytes(replies[1]).size(), 20000u - 16384u);
}

// The fixture already holds both sides open, so each second open answers MMSYSERR_ALLOCATED.
TEST_F(SimulatorSession, SecondOpenOfTheSameSideIsRefused) {
  HMIDIIN again = nullptr;
  EXPECT_EQ(midiInOpen(&again, SimulatorId(true), window.callback(), 0, CALLBACK_WINDOW),
            MMSYSERR_ALLOCATED);
  HMIDIOUT againOut = nullptr;
  EXPECT_EQ(midiOutOpen(&againOut, SimulatorId(false), window.callback(), 0, CALLBACK_WINDOW),
            MMSYSERR_ALLOCATED);
}

}  // namespace
