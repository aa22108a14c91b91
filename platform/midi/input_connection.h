#pragma once
// One open input device: a reader thread takes the port's bytes, splits them into
// messages and posts them to the callback window, filling the queued buffers in order.
// What waits for the program, held here or posted and not yet taken, is bounded: past the
// bound the reader leaves the bytes with the port until the program catches up.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/midi/mmsystem.h"
#include "platform/midi/port.h"
#include "platform/midi/stream_parser.h"

namespace midi {

class InputConnection : public std::enable_shared_from_this<InputConnection> {
 public:
  InputConnection(HMIDIIN handle, std::unique_ptr<InputPort> port, HWND window, DWORD flags);
  ~InputConnection();

  // Posts MM_MIM_OPEN and starts reading.
  void Begin();
  MMRESULT AddBuffer(MIDIHDR* header);
  void Start();
  void Stop();
  void Reset();
  // MIDIERR_STILLPLAYING while buffers are queued; else stops reading and posts MM_MIM_CLOSE.
  MMRESULT Close();
  // True while input can still move without the program's help.
  bool Busy();

 private:
  void Run();
  void Take(std::span<const BYTE> bytes);
  void DeliverLocked();
  bool DeliverSysExLocked(InputItem& item);
  void ReturnFrontBufferLocked();
  bool OverLimitLocked() const;
  void Post(UINT message, LPARAM lParam);
  // Posts a notice of one message, counted until the program takes it off its queue.
  void PostCountedLocked(UINT message, LPARAM lParam);
  void NoticeTaken();
  void EndReader();

  const HMIDIIN handle_;
  std::unique_ptr<InputPort> port_;
  const HWND window_;
  const bool moreData_;

  std::mutex lock_;
  std::condition_variable canMove_;  // a buffer was queued, notices were taken, or stopping
  std::deque<MIDIHDR*> buffers_;
  std::deque<InputItem> backlog_;
  size_t backlogCost_ = 0;
  size_t postedNotices_ = 0;  // posted, and not yet taken by the program's pump
  size_t frontOffset_ = 0;    // bytes of the front system-exclusive item already delivered
  StreamParser parser_;
  bool started_ = false;
  bool receiving_ = false;  // the reader is inside the port's Receive
  std::atomic<bool> stopping_{false};
  std::thread reader_;
};

}  // namespace midi
