// The progress dialog on a terminal: one line on standard error, rewritten in place as the
// status and the percentage change; where the stream is not a terminal, a plain line for
// each stage instead.
#pragma once

#include <cstdio>
#include <string>

class ProgressLine {
 public:
  ProgressLine(std::FILE* stream, bool interactive) : stream_(stream), interactive_(interactive) {}

  void ShowStatus(const std::string& status);
  void ShowPercent(long percent);
  // Ends the line once the dialog closes.
  void Finish();

 private:
  void Redraw();

  std::FILE* stream_;
  bool interactive_;
  std::string status_;
  long percent_ = 0;
  bool drawn_ = false;
  std::string lastStage_;
};
