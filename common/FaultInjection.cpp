#include "FaultInjection.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

int SignalNamed(const char* name) {
  if (std::strcmp(name, "TERM") == 0) return SIGTERM;
  if (std::strcmp(name, "INT") == 0) return SIGINT;
  if (std::strcmp(name, "KILL") == 0) return SIGKILL;
  if (std::strcmp(name, "STOP") == 0) return SIGSTOP;
  return 0;
}

}  // namespace

void SignalAtFaultPoint(const char* point) {
  const char* setting = std::getenv("QUARNEL_FAULT_SIGNAL");
  if (setting == nullptr) return;
  const char* colon = std::strchr(setting, ':');
  if (colon == nullptr) return;
  const std::size_t length = static_cast<std::size_t>(colon - setting);
  if (std::strlen(point) != length || std::strncmp(setting, point, length) != 0) return;
  const int signal = SignalNamed(colon + 1);
  // kill rather than raise: the signal goes to the process, as one sent from outside does.
  if (signal != 0) kill(getpid(), signal);
}
