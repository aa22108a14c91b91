#pragma once
// An input port fed from inside the process (the simulated device, tests). Each pushed
// piece reaches the reader whole, or in parts of kLargestReceive bytes when longer, never
// before its due time and never before the pieces pushed earlier.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/midi/port.h"

namespace midi {

class BytePipe : public InputPort {
 public:
  using Clock = std::chrono::steady_clock;

  void Push(std::vector<BYTE> bytes, Clock::time_point due = {});

  bool Receive(const Sink& sink, std::chrono::milliseconds timeout) override;
  void Wake() override;
  bool Pending() override;

 private:
  struct Piece {
    std::vector<BYTE> bytes;
    Clock::time_point due;
    size_t handed = 0;  // bytes already given to the reader
  };

  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<Piece> pieces_;
  bool handing_ = false;
  bool woken_ = false;
};

}  // namespace midi
