// Ctrl-C during an export: the first interrupt is only noted, for the user interface to
// turn into a click on Cancel; a second one ends the process as usual.
#pragma once

class InterruptRequest {
 public:
  InterruptRequest();   // starts noting SIGINT
  ~InterruptRequest();  // puts the earlier handling back
  InterruptRequest(const InterruptRequest&) = delete;
  InterruptRequest& operator=(const InterruptRequest&) = delete;

  static bool Pending();
};
