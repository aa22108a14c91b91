// Floods from the simulated unit through the multimedia calls, taken as the program takes
// them: one buffer handed back on each MM_MIM_LONGDATA.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/midi/device_sysex.h"
#include "platform/midi/idle.h"
#include "platform/midi/midi_in.h"
#include "platform/midi/simulator/simulator_backend.h"
#include "tests/platform/midi/hex.h"
#include "tests/platform/midi/simulator_session.h"

namespace {

using midi_test::Bytes;
using midi_test::Hex;
using midi_test::Notice;
using midi_test::SimulatorSession;

constexpr size_t kMiB = size_t{1} << 20;
// Generous on purpose: a reader that waits out a time slice for each buffer handed back needs
// minutes for these floods, one that wakes at once a few seconds.
constexpr auto kDeadline = std::chrono::seconds(60);
// A notice waiting in the program's queue costs about a hundred bytes: a few MiB of them is
// some tens of thousands, far fewer than the floods below.
constexpr size_t kMostNoticesWaiting = 32768;
constexpr size_t kRefreshAnswers = 230;  // the default unit's cabs

bool IsShortNotice(UINT message) {
  return message == MM_MIM_DATA || message == MM_MIM_MOREDATA || message == MM_MIM_ERROR;
}

// Cab-list replies with the cab's number in its name, as many as fill `bytes`.
std::vector<std::vector<BYTE>> CabListReplies(size_t bytes) {
  std::vector<std::vector<BYTE>> replies;
  for (size_t total = 0, n = 0; total < bytes; ++n) {
    std::string name = "Flood cab " + std::to_string(n);
    name.resize(31, ' ');
    std::vector<BYTE> data{static_cast<BYTE>(n & 0x7F), static_cast<BYTE>((n >> 7) & 0x7F)};
    data.insert(data.end(), name.begin(), name.end());
    replies.push_back(midi::FrameMessage(0x12, data));
    total += replies.back().size();
  }
  return replies;
}

class ReplyFlood : public SimulatorSession, public ::testing::WithParamInterface<size_t> {};

TEST_P(ReplyFlood, EveryReplyArrivesAsFastAsTheProgramHandsItsBufferBack) {
  const auto sent = CabListReplies(GetParam());
  std::vector<BYTE> wire;
  for (const auto& reply : sent) wire.insert(wire.end(), reply.begin(), reply.end());
  size_t arrived = 0;
  size_t wrong = 0;
  window.onNotice = [&](const Notice& notice) {
    if (notice.message != MM_MIM_LONGDATA) return;
    if (arrived >= sent.size() || notice.data != sent[arrived]) ++wrong;
    ++arrived;
    Requeue();
  };
  midi::SimulatorInstance().Inject(std::move(wire));
  ASSERT_TRUE(window.PumpUntil([&] { return arrived >= sent.size(); }, kDeadline))
      << arrived << " of " << sent.size() << " replies";
  EXPECT_EQ(wrong, 0u) << "replies out of order or changed";
}

// Below, just above and three times what the reader holds for the program.
INSTANTIATE_TEST_SUITE_P(Sizes, ReplyFlood, ::testing::Values(kMiB * 3 / 4, kMiB * 5 / 4, 3 * kMiB));

struct ShortFlood {
  const char* what;
  const char* before;   // hex, sent ahead of the flood
  const char* message;  // hex, repeated
  size_t count;
  const char* order;  // what the program sees, runs collapsed: L long data, S short notices
};

void PrintTo(const ShortFlood& flood, std::ostream* out) { *out << flood.what; }

class ShortFloods : public SimulatorSession, public ::testing::WithParamInterface<ShortFlood> {
 protected:
  std::vector<BYTE> Wire() const {
    std::vector<BYTE> wire = Bytes(GetParam().before);
    const auto message = Bytes(GetParam().message);
    for (size_t i = 0; i < GetParam().count; ++i) wire.insert(wire.end(), message.begin(), message.end());
    return wire;
  }
  // Handles what is queued up to the first MM_MIM_LONGDATA, whose handler hands the buffer back.
  bool TakeUntilLongData() {
    MSG msg;
    while (PeekMessageA(&msg, true)) {
      DispatchMessageA(&msg);
      if (msg.message == MM_MIM_LONGDATA) return true;
    }
    return false;
  }
};

TEST_P(ShortFloods, WhatWaitsForTheProgramStaysBounded) {
  midi::SimulatorInstance().Inject(Wire());
  ASSERT_TRUE(midi::WaitUntilIdle()) << "the reader stops taking bytes once enough waits";
  // A long message in front first waits for the buffer, which comes back with the reply before it.
  if (*GetParam().before) {
    ASSERT_TRUE(TakeUntilLongData());
    ASSERT_TRUE(midi::WaitUntilIdle());
  }
  // Input stops, so what the queue holds now is all that waited.
  midiInReset(in);
  size_t waiting = 0;
  MSG msg;
  while (PeekMessageA(&msg, true)) waiting += IsShortNotice(msg.message) ? 1 : 0;
  EXPECT_GT(waiting, 0u);
  EXPECT_LE(waiting, kMostNoticesWaiting);
}

TEST_P(ShortFloods, EveryMessageArrivesInOrderAndARefreshBehindGetsThrough) {
  std::string order;
  size_t shortNotices = 0;
  window.onNotice = [&](const Notice& notice) {
    char kind = notice.message == MM_MIM_LONGDATA ? 'L' : IsShortNotice(notice.message) ? 'S' : 0;
    if (kind == 0) return;
    if (order.empty() || order.back() != kind) order += kind;
    if (kind == 'S') {
      ++shortNotices;
      return;
    }
    replies.push_back(Hex(notice.data));
    Requeue();
  };
  midi::SimulatorInstance().Inject(Wire());
  Send("F0 00 01 74 03 12 7F 7F 14 F7");  // its answers come after the flood
  const auto before = Bytes(GetParam().before);
  const size_t expected = static_cast<size_t>(std::count(before.begin(), before.end(), BYTE{0xF0})) + kRefreshAnswers;
  ASSERT_TRUE(window.PumpUntil([&] { return replies.size() >= expected; }, kDeadline))
      << replies.size() << " of " << expected << " replies";
  window.Settle();
  EXPECT_EQ(shortNotices, GetParam().count) << "nothing is dropped";
  EXPECT_EQ(order, GetParam().order);
  EXPECT_EQ(replies.size(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShortFloods,
    ::testing::Values(ShortFlood{"ClockBytes", "", "F8", 300000, "SL"},
                      ShortFlood{"NoteOns", "", "90 40 7F", 100000, "SL"},
                      ShortFlood{"StrayDataBytes", "", "12", 300000, "SL"},
                      ShortFlood{"ClockBytesBehindALongMessageWaitingForTheBuffer", "F0 7D 01 F7 F0 7D 02 F7", "F8",
                                 300000, "LSL"}),
    [](const ::testing::TestParamInfo<ShortFlood>& info) { return std::string(info.param.what); });

}  // namespace
