/*
 * Sets up one test's session with the simulated unit through the MIDI API. It sets the simulator
 * environment variables, gives the test its own log file and resets the shared simulator instance.
 * It then finds the simulator by product name among the inputs and outputs, opens both on the
 * notice window and keeps one input buffer queued. Each long-data notice is appended to replies as
 * hex, and the buffer is queued again. TearDown undoes this in reverse order.
 */
#include "tests/platform/midi/simulator_session.h"

#include <algorithm>
#include <cstdlib>

#include "platform/midi/midi_in.h"
#include "platform/midi/midi_out.h"
#include "platform/midi/simulator/simulator_backend.h"
#include "tests/platform/midi/hex.h"
#include "tests/platform/test_files.h"

namespace midi_test {

namespace {
// Passed as the header size to every prepare, add, send and unprepare call below.
constexpr UINT kHdr = sizeof(MIDIHDR);
}  // namespace

std::vector<std::string> DeviceNames(bool input) {
  std::vector<std::string> names;
  // The count is read once, and ids run from 0 to count-1, so each entry's position in names is
  // its device id.
  for (UINT id = 0, count = input ? midiInGetNumDevs() : midiOutGetNumDevs(); id < count; ++id) {
    MIDIINCAPSA inCaps{};
    MIDIOUTCAPSA outCaps{};
    if (input) midiInGetDevCapsA(id, &inCaps, sizeof inCaps);
    else midiOutGetDevCapsA(id, &outCaps, sizeof outCaps);
    // Every id adds exactly one entry, even an empty name from the value-initialised caps, so
    // indexes stay aligned with ids.
    names.push_back(input ? inCaps.szPname : outCaps.szPname);
  }
  return names;
}

int SimulatorId(bool input) {
  auto names = DeviceNames(input);
  auto found = std::find(names.begin(), names.end(), midi::kSimulatorName);
  // The distance from begin is the device id; for example, a simulator listed third gives 2.
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

void SimulatorSession::SetUp() {
  setenv("BOXWRIGHT_SIMULATOR", "1", 1);
  // Tests of this binary run side by side in one folder: one log each.
  log = std::filesystem::current_path() / (platform_test::TestName() + ".log");
  // Removing any old log means the file holds only lines from this test.
  std::filesystem::remove(log);
  setenv("BOXWRIGHT_SIMULATOR_LOG", log.c_str(), 1);
  // The instance is shared by the process, so earlier tests' state is cleared here.
  midi::SimulatorInstance().Reset();
  int inId = SimulatorId(true);
  int outId = SimulatorId(false);
  // A failed ASSERT in SetUp ends SetUp here, so nothing below is opened.
  ASSERT_GE(inId, 0);
  ASSERT_EQ(midiInOpen(&in, inId, window.callback(), 1, CALLBACK_WINDOW | MIDI_IO_STATUS), MMSYSERR_NOERROR);
  ASSERT_EQ(midiOutOpen(&out, outId, window.callback(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
  // Sized before Requeue, which takes data() and size() for the header.
  buffer.resize(16384);
  // The buffer is queued before midiInStart, so the first long message already has somewhere to
  // land.
  Requeue();
  midiInStart(in);
  window.onNotice = [this](const Notice& notice) {
    if (notice.message != MM_MIM_LONGDATA) return;
    replies.push_back(Hex(notice.data));
    Requeue();
  };
}

void SimulatorSession::TearDown() {
  // Cleared first, so notices raised by the reset and closes neither add replies nor requeue onto
  // a closing handle.
  window.onNotice = nullptr;
  midiInReset(in);
  midiInClose(in);
  midiOutClose(out);
  window.Settle();
  midi::SimulatorInstance().Reset();
  unsetenv("BOXWRIGHT_SIMULATOR_LOG");
  unsetenv("BOXWRIGHT_SIMULATOR");
}

void SimulatorSession::Requeue() {
  // The one header is reused: it is unprepared, then cleared and prepared again. On the first call
  // it is still value-initialised.
  midiInUnprepareHeader(in, &header, kHdr);
  header = MIDIHDR{};
  header.lpData = buffer.data();
  header.dwBufferLength = static_cast<DWORD>(buffer.size());
  midiInPrepareHeader(in, &header, kHdr);
  midiInAddBuffer(in, &header, kHdr);
}

void SimulatorSession::Send(const std::string& hex) {
  // bytes must outlive the send; it stays in scope until after the unprepare.
  auto bytes = Bytes(hex);
  MIDIHDR h{};
  h.lpData = reinterpret_cast<char*>(bytes.data());
  h.dwBufferLength = static_cast<DWORD>(bytes.size());
  midiOutPrepareHeader(out, &h, kHdr);
  // On failure, ASSERT returns from Send before the unprepare.
  ASSERT_EQ(midiOutLongMsg(out, &h, kHdr), MMSYSERR_NOERROR);
  midiOutUnprepareHeader(out, &h, kHdr);
}

}  // namespace midi_test
