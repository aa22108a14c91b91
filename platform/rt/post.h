#pragma once
// POST(event, field, thread): queues a runtime event for a thread's event loop. Safe from
// any thread; thread 0 is the calling thread. An event posted while the runtime dispatches
// a raw message to one of its windows goes to that window; any other event goes to the
// thread's top window when it is taken. A posted-to thread that is waiting is woken.
#include "platform/win/types.h"

// FALSE when the thread has no runtime data (never attached, or ended).
BOOL POST(int event, int field = 0, LONG thread = 0);
// As POST, for a notice that carries nothing of its own (the program reads elsewhere what
// happened): while the same event waits already for the same window, it is not queued again.
// A window beneath a modal one takes no events, and would otherwise gather one for every
// notice for as long as the modal window stays open. From another thread it is POST: the
// event is made when the owner takes the carrying message, and taken before the next.
BOOL PostOnce(int event, int field = 0, LONG thread = 0);
