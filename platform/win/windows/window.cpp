/*
 * Emulates window handles and per-thread message queues in process memory. Each thread lazily gets
 * a ThreadQueue, registered under a sequential id in gQueues, and each handle is a counter value
 * that gWindows maps to its procedure, user data and owning queue. Posting looks the owner up
 * under gTableLock, then Enqueue appends under the queue's own lock and wakes waiters. The owning
 * thread's PeekMessageA takes entries, answering cross-thread SendMessageA calls itself through
 * their promise. The code here never holds both locks at once and calls window procedures with
 * neither held: lookups copy out a shared_ptr or procedure first.
 */
#include "platform/win/windows/window.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/win/system/last_error.h"
#include "platform/win/windows/messages.h"

namespace {

// A cross-thread SendMessage waits on this while the owner runs the procedure.
struct SentCall {
  // Set by the owning thread's PeekMessageA with the procedure's result; the sending thread blocks
  // in get() on its future until then.
  std::promise<LRESULT> answer;
};

// The posting functions here set at most one of sent and taken; PeekMessageA checks sent first.
struct QueuedMessage {
  MSG msg;
  std::shared_ptr<SentCall> sent;  // set for a SendMessage from another thread
  std::function<void()> taken;     // the poster's receipt, run when the pump takes it
};

// The thread itself owns this through a thread_local, while gQueues and WindowEntry hold only
// weak_ptrs, so lookups fail once the thread and any in-flight poster's copy let go. lock guards
// messages, active and wake.
struct ThreadQueue {
  DWORD threadId = 0;
  std::mutex lock;
  std::condition_variable ready;
  std::deque<QueuedMessage> messages;
  HWND active = nullptr;
  std::function<void()> wake;
};

// The entry stays in gWindows after its thread ends, so IsWindow still reports it, but the expired
// owner makes SendMessageA and PostMessageWithReceipt fail with ERROR_INVALID_WINDOW_HANDLE.
struct WindowEntry {
  WNDPROC proc = nullptr;
  LONG_PTR userData = 0;
  std::weak_ptr<ThreadQueue> owner;
  DWORD threadId = 0;
};

// Starts at 1 so that 0 in tKnownThreadId can mean "not yet asked".
std::atomic<DWORD> gNextThreadId{1};
std::mutex gTableLock;
std::unordered_map<std::uintptr_t, WindowEntry> gWindows;
std::unordered_map<DWORD, std::weak_ptr<ThreadQueue>> gQueues;
// Advanced by 4 under gTableLock, so the first handle is 0x10010 and the second 0x10014; values
// only grow, so a destroyed handle's number is not handed out again.
std::uintptr_t gNextHandle = 0x10010;

// The thread_local initialiser runs once per thread and takes gTableLock, so a thread's first call
// must not come while it holds gTableLock.
std::shared_ptr<ThreadQueue> CurrentQueue() {
  thread_local std::shared_ptr<ThreadQueue> queue = [] {
    auto q = std::make_shared<ThreadQueue>();
    q->threadId = gNextThreadId.fetch_add(1);
    std::lock_guard table(gTableLock);
    gQueues[q->threadId] = q;
    return q;
  }();
  return queue;
}

std::uintptr_t Key(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

// Looks the handle up under the table lock; nullptr when it does not exist.
WindowEntry* Find(HWND hwnd) {
  // The pointer refers into gWindows and stays valid only while the caller keeps gTableLock, since
  // DestroyWindow erases entries.
  auto it = gWindows.find(Key(hwnd));
  return it == gWindows.end() ? nullptr : &it->second;
}

// The wake hook is copied under the lock and run after it is released, on the posting thread, so
// the hook can take its own locks without holding the queue's.
void Enqueue(const std::shared_ptr<ThreadQueue>& queue, QueuedMessage item) {
  std::function<void()> wake;
  {
    std::lock_guard guard(queue->lock);
    queue->messages.push_back(std::move(item));
    wake = queue->wake;
  }
  queue->ready.notify_all();
  if (wake) wake();
}

// Copies the procedure out so the caller can run it after gTableLock is released; nullptr means
// the handle no longer exists.
WNDPROC ProcOf(HWND hwnd) {
  std::lock_guard table(gTableLock);
  WindowEntry* entry = Find(hwnd);
  return entry ? entry->proc : nullptr;
}

}  // namespace

namespace {
__thread DWORD tKnownThreadId;  // plain thread data: readable in a fault handler
}

DWORD GetCurrentThreadId() {
  // The first call on a thread caches the id; later calls read the plain variable without touching
  // CurrentQueue.
  if (tKnownThreadId == 0) tKnownThreadId = CurrentQueue()->threadId;
  return tKnownThreadId;
}

namespace win {
DWORD KnownThreadId() { return tKnownThreadId; }
}  // namespace win

// CurrentQueue is called before gTableLock is taken because its first call takes that lock itself.
HWND CreateWindowHandle(WNDPROC proc) {
  auto queue = CurrentQueue();
  std::lock_guard table(gTableLock);
  std::uintptr_t key = gNextHandle;
  gNextHandle += 4;
  gWindows[key] = WindowEntry{proc ? proc : DefWindowProcA, 0, queue, queue->threadId};
  return reinterpret_cast<HWND>(key);
}

// Messages already queued for the handle stay queued: DispatchMessageA then finds no procedure and
// returns 0, and a pending cross-thread send is answered with 0 by CallWindowProcA.
BOOL DestroyWindow(HWND hwnd) {
  std::shared_ptr<ThreadQueue> owner;
  {
    std::lock_guard table(gTableLock);
    auto it = gWindows.find(Key(hwnd));
    if (it == gWindows.end()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    owner = it->second.owner.lock();
    gWindows.erase(it);
  }
  if (owner) {
    std::lock_guard guard(owner->lock);
    if (owner->active == hwnd) owner->active = nullptr;
  }
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  std::lock_guard table(gTableLock);
  return Find(hwnd) ? TRUE : FALSE;
}

LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value) {
  std::lock_guard table(gTableLock);
  WindowEntry* entry = Find(hwnd);
  if (!entry) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR previous = 0;
  // Rejecting 0 keeps a live entry's proc non-null (CreateWindowHandle substitutes
  // DefWindowProcA), so a null from ProcOf means the handle is gone.
  if (index == GWL_WNDPROC) {
    if (value == 0) {
      SetLastError(87);
      return 0;
    }
    previous = reinterpret_cast<LONG_PTR>(entry->proc);
    entry->proc = reinterpret_cast<WNDPROC>(value);
  } else if (index == GWL_USERDATA) {
    previous = entry->userData;
    entry->userData = value;
  } else {
    SetLastError(87);
    return 0;
  }
  return previous;
}

LONG_PTR GetWindowLongA(HWND hwnd, int index) {
  std::lock_guard table(gTableLock);
  WindowEntry* entry = Find(hwnd);
  if (!entry) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (index == GWL_WNDPROC) return reinterpret_cast<LONG_PTR>(entry->proc);
  if (index == GWL_USERDATA) return entry->userData;
  SetLastError(87);
  return 0;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// A window with no say of its own lets the desktop session end, as the default procedure
// of the platform the program was designed for does.
LRESULT DefWindowProcA(HWND, UINT message, WPARAM, LPARAM) { return message == WM_QUERYENDSESSION ? TRUE : 0; }

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return win::PostMessageWithReceipt(hwnd, message, wParam, lParam, nullptr);
}

// Unknown ids and ids whose thread queue has expired both fail; the message carries no window, so
// DispatchMessageA ignores it.
BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> queue;
  {
    std::lock_guard table(gTableLock);
    auto it = gQueues.find(threadId);
    if (it != gQueues.end()) queue = it->second.lock();
  }
  if (!queue) {
    SetLastError(1444);  // ERROR_INVALID_THREAD_ID
    return FALSE;
  }
  Enqueue(queue, QueuedMessage{MSG{nullptr, message, wParam, lParam}, nullptr, nullptr});
  return TRUE;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> owner;
  WNDPROC proc = nullptr;
  {
    std::lock_guard table(gTableLock);
    WindowEntry* entry = Find(hwnd);
    if (entry) {
      owner = entry->owner.lock();
      proc = entry->proc;
    }
  }
  if (!owner) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Comparing the shared_ptrs compares queue identity, so a call on the owner's thread runs
  // directly and can re-enter, using the procedure read under the lock above.
  if (owner == CurrentQueue()) return CallWindowProcA(proc, hwnd, message, wParam, lParam);
  auto call = std::make_shared<SentCall>();
  auto answer = call->answer.get_future();
  Enqueue(owner, QueuedMessage{MSG{hwnd, message, wParam, lParam}, call, nullptr});
  return answer.get();
}

// With remove false the front entry is only copied, even a pending sent call, without answering it
// or running its receipt.
BOOL PeekMessageA(MSG* msg, bool remove) {
  auto queue = CurrentQueue();
  for (;;) {
    QueuedMessage item;
    {
      std::lock_guard guard(queue->lock);
      if (queue->messages.empty()) return FALSE;
      if (!remove) {
        if (msg) *msg = queue->messages.front().msg;
        return TRUE;
      }
      item = std::move(queue->messages.front());
      queue->messages.pop_front();
    }
    // A message sent from another thread is answered here and never handed out.
    if (item.sent) {
      // The procedure is looked up at delivery time, so a replacement made after the send applies
      // here.
      item.sent->answer.set_value(CallWindowProcA(ProcOf(item.msg.hwnd), item.msg.hwnd, item.msg.message,
                                                  item.msg.wParam, item.msg.lParam));
      continue;
    }
    // The receipt runs before the message is handed out and outside the queue lock.
    if (item.taken) item.taken();
    if (msg) *msg = item.msg;
    return TRUE;
  }
}

BOOL WaitMessageA(std::chrono::milliseconds timeout) {
  auto queue = CurrentQueue();
  std::unique_lock guard(queue->lock);
  // The predicate guards against spurious wakeups and returns TRUE at once if messages are already
  // waiting; nothing is removed.
  return queue->ready.wait_for(guard, timeout, [&] { return !queue->messages.empty(); }) ? TRUE : FALSE;
}

// Thread messages and destroyed handles give 0; the procedure is read now, not when the message
// was posted.
LRESULT DispatchMessageA(const MSG* msg) {
  if (msg == nullptr || msg->hwnd == nullptr) return 0;
  WNDPROC proc = ProcOf(msg->hwnd);
  if (!proc) return 0;
  return CallWindowProcA(proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

HWND GetActiveWindow() {
  auto queue = CurrentQueue();
  std::lock_guard guard(queue->lock);
  return queue->active;
}

// The handle is stored as given; nothing checks that it exists or belongs to this thread.
HWND SetActiveWindow(HWND hwnd) {
  auto queue = CurrentQueue();
  std::lock_guard guard(queue->lock);
  HWND previous = queue->active;
  queue->active = hwnd;
  return previous;
}

namespace win {
void SetMessageWakeHook(std::function<void()> hook) {
  auto queue = CurrentQueue();
  std::lock_guard guard(queue->lock);
  queue->wake = std::move(hook);
}

BOOL PostMessageWithReceipt(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::function<void()> taken) {
  std::shared_ptr<ThreadQueue> owner;
  {
    std::lock_guard table(gTableLock);
    WindowEntry* entry = Find(hwnd);
    // Locking the owner to a shared_ptr keeps the queue alive through Enqueue even if its thread
    // ends meanwhile.
    if (entry) owner = entry->owner.lock();
  }
  if (!owner) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Enqueue(owner, QueuedMessage{MSG{hwnd, message, wParam, lParam}, nullptr, std::move(taken)});
  return TRUE;
}
}  // namespace win
