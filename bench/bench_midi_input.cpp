// Floods from the simulated unit through the multimedia calls, taken as the program takes
// them (one 16384-byte buffer handed back on each MM_MIM_LONGDATA): replies a second, and how
// far a flood of short messages raises the process's peak memory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/midi/device_sysex.h"
#include "platform/midi/midi_in.h"
#include "platform/midi/midi_out.h"
#include "platform/midi/simulator/simulator_backend.h"
#include "platform/win/windows/window.h"

namespace {

constexpr UINT kHdr = sizeof(MIDIHDR);
constexpr size_t kRefreshAnswers = 230;  // the default unit's cabs
constexpr auto kDeadline = std::chrono::minutes(5);

// The simulated unit opened both ways on a window of this thread, whose procedure counts what
// arrives and hands the buffer back as the program does.
class Session {
 public:
  Session() {
    setenv("BOXWRIGHT_SIMULATOR", "1", 1);
    midi::SimulatorInstance().Reset();
    window_ = CreateWindowHandle(Procedure);
    SetWindowLongA(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const UINT inputs = midiInGetNumDevs();
    const UINT outputs = midiOutGetNumDevs();
    const auto callback = reinterpret_cast<DWORD_PTR>(window_);
    opened_ = inputs > 0 && outputs > 0 &&
              midiInOpen(&in_, inputs - 1, callback, 0, CALLBACK_WINDOW | MIDI_IO_STATUS) == MMSYSERR_NOERROR &&
              midiOutOpen(&out_, outputs - 1, callback, 0, CALLBACK_WINDOW) == MMSYSERR_NOERROR;
    buffer_.resize(16384);
    Requeue();
    midiInStart(in_);
  }
  ~Session() {
    midiInReset(in_);
    midiInUnprepareHeader(in_, &header_, kHdr);
    midiInClose(in_);
    midiOutClose(out_);
    Pump([] { return false; }, std::chrono::milliseconds(100));
    DestroyWindow(window_);
  }
  bool opened() const { return opened_; }

  void Refresh() {
    std::vector<char> request{'\xF0', 0x00, 0x01, 0x74, 0x03, 0x12, 0x7F, 0x7F, 0x14, '\xF7'};
    MIDIHDR h{};
    h.lpData = request.data();
    h.dwBufferLength = static_cast<DWORD>(request.size());
    midiOutPrepareHeader(out_, &h, kHdr);
    midiOutLongMsg(out_, &h, kHdr);
    midiOutUnprepareHeader(out_, &h, kHdr);
  }
  // Handles what arrives until `done` holds; false when the deadline passed first.
  template <typename Done>
  bool Pump(Done done, std::chrono::steady_clock::duration limit = kDeadline) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      MSG msg;
      while (PeekMessageA(&msg, true)) DispatchMessageA(&msg);
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      WaitMessageA(std::chrono::milliseconds(20));
    }
  }
  size_t longData = 0;
  size_t shortNotices = 0;

 private:
  static LRESULT Procedure(HWND hwnd, UINT message, WPARAM, LPARAM) {
    auto* self = reinterpret_cast<Session*>(GetWindowLongA(hwnd, GWL_USERDATA));
    if (message == MM_MIM_LONGDATA) {
      ++self->longData;
      self->Requeue();
    } else if (message == MM_MIM_DATA || message == MM_MIM_MOREDATA || message == MM_MIM_ERROR) {
      ++self->shortNotices;
    }
    return 0;
  }
  void Requeue() {
    midiInUnprepareHeader(in_, &header_, kHdr);
    header_ = MIDIHDR{};
    header_.lpData = buffer_.data();
    header_.dwBufferLength = static_cast<DWORD>(buffer_.size());
    midiInPrepareHeader(in_, &header_, kHdr);
    midiInAddBuffer(in_, &header_, kHdr);
  }

  HWND window_ = nullptr;
  HMIDIIN in_ = nullptr;
  HMIDIOUT out_ = nullptr;
  bool opened_ = false;
  std::vector<char> buffer_;
  MIDIHDR header_{};
};

// Cab-list replies back to back, 52 bytes each (a name of 42 characters, which the program
// cuts to 31): 15,000 of them make 780 KB.
std::vector<BYTE> CabListFlood(size_t replies) {
  std::vector<BYTE> wire;
  for (size_t n = 0; n < replies; ++n) {
    std::string name = "Flood cab " + std::to_string(n);
    name.resize(42, ' ');
    std::vector<BYTE> data{static_cast<BYTE>(n & 0x7F), static_cast<BYTE>((n >> 7) & 0x7F)};
    data.insert(data.end(), name.begin(), name.end());
    auto reply = midi::FrameMessage(0x12, data);
    wire.insert(wire.end(), reply.begin(), reply.end());
  }
  return wire;
}

// The process's peak resident memory (VmHWM), in KiB.
long PeakKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Starts a new peak at the memory in use now: freed memory goes back to the system first.
long RestartPeakKiB() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  return PeakKiB();
}

void BM_CabListFlood(benchmark::State& state) {
  const size_t replies = static_cast<size_t>(state.range(0));
  const auto wire = CabListFlood(replies);
  Session session;
  if (!session.opened()) {
    state.SkipWithError("the simulated unit is not listed");
    return;
  }
  for (auto _ : state) {
    const size_t target = session.longData + replies;
    midi::SimulatorInstance().Inject(wire);
    if (!session.Pump([&] { return session.longData >= target; })) {
      state.SkipWithError("the replies did not all arrive");
      return;
    }
  }
  state.counters["replies/s"] = benchmark::Counter(static_cast<double>(replies), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["MB"] = static_cast<double>(wire.size()) / 1e6;
}
BENCHMARK(BM_CabListFlood)->Arg(15000)->Arg(25000)->Arg(60000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A flood of `count` copies of one short message, then a Refresh whose answers come behind it.
void ShortFlood(benchmark::State& state, std::vector<BYTE> message) {
  const size_t count = static_cast<size_t>(state.range(0));
  std::vector<BYTE> wire;
  wire.reserve(count * message.size());
  for (size_t i = 0; i < count; ++i) wire.insert(wire.end(), message.begin(), message.end());
  Session session;
  if (!session.opened()) {
    state.SkipWithError("the simulated unit is not listed");
    return;
  }
  long before = 0;
  double refreshSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    session.shortNotices = 0;
    session.longData = 0;
    auto copy = wire;
    before = RestartPeakKiB();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    midi::SimulatorInstance().Inject(std::move(copy));
    session.Refresh();
    if (!session.Pump([&] { return session.longData >= kRefreshAnswers; })) {
      state.SkipWithError("the Refresh's answers did not arrive");
      return;
    }
    refreshSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (session.shortNotices != count) state.SkipWithError("short messages were lost");
  }
  state.counters["messages/s"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["refresh_s"] = refreshSeconds;
  // The flood's own bytes were made before the peak restarted: they are not counted.
  state.counters["peak_rise_MiB"] = static_cast<double>(PeakKiB() - before) / 1024.0;
}

void BM_ClockBytes(benchmark::State& state) { ShortFlood(state, {0xF8}); }
BENCHMARK(BM_ClockBytes)->Arg(4000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NoteOns(benchmark::State& state) { ShortFlood(state, {0x90, 0x40, 0x7F}); }
BENCHMARK(BM_NoteOns)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
