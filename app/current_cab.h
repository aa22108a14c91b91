#pragma once
// The current cab row, CAB_QUEUE's buffer: the cab a dropped file overwrites (the upload's
// question names it) and the "All Cabs" menu acts on. It is the cab the user last chose in
// either list, or the unit's own after it told us its cab.
#include <cstddef>

#include "platform/win/types.h"

// Makes cab `cabNum` the current cab row and answers its position in CAB_QUEUE. For a cab the
// list does not hold (position 0) the buffer names that cab as a factory cab without a name,
// so an upload dropped now is refused rather than aimed at a cab we cannot name.
std::size_t MakeCabCurrent(LONG cabNum);
