#pragma once
// A program's session with the listed simulated unit: input and output open on a notice
// window, one 16384-byte buffer queued again after each MM_MIM_LONGDATA, as the program does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/midi/mmsystem.h"
#include "tests/platform/midi/notice_window.h"

namespace midi_test {

// The product names of the inputs or outputs, in device id order.
std::vector<std::string> DeviceNames(bool input);
// The simulated unit's device id among the inputs or outputs; -1 when it is not listed.
int SimulatorId(bool input);

class SimulatorSession : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Hands the one buffer back to the input, as the program does after taking its bytes.
  void Requeue();
  void Send(const std::string& hex);

  NoticeWindow window;
  std::filesystem::path log;
  HMIDIIN in = nullptr;
  HMIDIOUT out = nullptr;
  std::vector<char> buffer;
  MIDIHDR header{};
  std::vector<std::string> replies;  // every MM_MIM_LONGDATA, as hex
};

}  // namespace midi_test
