#include "PumpMessages.h"

#include "UserInterface.h"

void PumpMessages() {
  QueuedMessage message;
  while (PeekQueuedMessage(&message)) {
    // A queue that shows a message it then cannot hand out would spin here for ever.
    if (GetMessageA(&message) < 0) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}
