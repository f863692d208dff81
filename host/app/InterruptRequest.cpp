#include "InterruptRequest.h"

#include <signal.h>

namespace {

volatile sig_atomic_t interrupted = 0;
struct sigaction earlier;

void NoteInterrupt(int) { interrupted = 1; }

}  // namespace

InterruptRequest::InterruptRequest() {
  interrupted = 0;
  struct sigaction noting = {};
  noting.sa_handler = NoteInterrupt;
  sigemptyset(&noting.sa_mask);
  // The handler gives way to the default after its first interrupt.
  noting.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &noting, &earlier);
}

InterruptRequest::~InterruptRequest() { sigaction(SIGINT, &earlier, nullptr); }

bool InterruptRequest::Pending() { return interrupted != 0; }
