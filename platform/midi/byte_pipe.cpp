/*
 * Holds pushed byte pieces in a deque under one mutex and hands them out, in order, to the thread
 * calling Receive. A condition variable wakes that reader on Push or Wake. Pending counts both the
 * queued pieces and a piece that is still being handed to the sink.
 */
#include "platform/midi/byte_pipe.h"

#include <algorithm>

namespace midi {

void BytePipe::Push(std::vector<BYTE> bytes, Clock::time_point due) {
  {
    std::lock_guard guard(lock_);
    // The due time is raised to the last piece's, so order is kept: a piece due at t=5 pushed
    // after one due at t=10 waits until t=10.
    if (!pieces_.empty()) due = std::max(due, pieces_.back().due);
    pieces_.push_back({std::move(bytes), due, 0});
  }
  changed_.notify_all();
}

bool BytePipe::Receive(const Sink& sink, std::chrono::milliseconds timeout) {
  std::vector<BYTE> bytes;
  {
    std::unique_lock guard(lock_);
    auto until = Clock::now() + timeout;
    for (;;) {
      // One Wake ends one Receive at once, with no data, and is then used up.
      if (woken_) {
        woken_ = false;
        return true;
      }
      auto now = Clock::now();
      if (!pieces_.empty() && pieces_.front().due <= now) break;
      if (now >= until) return true;
      auto wakeAt = pieces_.empty() ? until : std::min(until, pieces_.front().due);
      changed_.wait_until(guard, wakeAt);
    }
    Piece& front = pieces_.front();
    // A piece longer than kLargestReceive is handed out over several calls; handed marks where the
    // next call resumes, and the piece leaves the deque only when fully handed.
    size_t count = std::min(front.bytes.size() - front.handed, kLargestReceive);
    auto from = front.bytes.begin() + static_cast<std::ptrdiff_t>(front.handed);
    bytes.assign(from, from + static_cast<std::ptrdiff_t>(count));
    front.handed += count;
    if (front.handed == front.bytes.size()) pieces_.pop_front();
    // Still counts as pending until the sink has taken it, so an idle check never falls
    // between the pipe and the reader.
    handing_ = true;
  }
  // The sink runs with the lock released, so Push, Wake and Pending are not held up while it
  // works.
  sink(bytes);
  std::lock_guard guard(lock_);
  handing_ = false;
  return true;
}

void BytePipe::Wake() {
  {
    std::lock_guard guard(lock_);
    woken_ = true;
  }
  changed_.notify_all();
}

bool BytePipe::Pending() {
  std::lock_guard guard(lock_);
  return handing_ || !pieces_.empty();
}

}  // namespace midi
