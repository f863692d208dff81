// While one of these lives, FatalError throws std::runtime_error with its message instead of
// ending the process, so a test can run many refused inputs in one process and read each message.
#pragma once

#include <stdexcept>
#include <string>

#include "core/FatalError.h"

struct StopsByThrowing {
  StopsByThrowing() {
    SetFatalErrorHandler([](const std::string& message) { throw std::runtime_error(message); });
  }
  ~StopsByThrowing() { SetFatalErrorHandler(nullptr); }
  StopsByThrowing(const StopsByThrowing&) = delete;
  StopsByThrowing& operator=(const StopsByThrowing&) = delete;
};
