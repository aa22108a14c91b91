/*
 * Finds a cab by number, leaving CAB_QUEUE's buffer naming that cab.
 */
#include "app/current_cab.h"

#include "app/globals.h"

std::size_t MakeCabCurrent(LONG cabNum) {
  CAB_QUEUE.Clear();
  CAB_QUEUE->CabNum = cabNum;
  return CAB_QUEUE.Get(&CAB_QUEUE_ROW::CabNum) ? CAB_QUEUE.Pointer() : 0;
}
