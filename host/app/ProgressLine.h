// The progress dialog on a terminal: one line on standard error, rewritten in place, at most
// ten times a second, with the clip, the stage and how far the whole export has come; where
// the stream is not a terminal, a plain line for each stage instead. Once the file is written,
// one closing line says what it holds.
#pragma once

#include <cstdio>
#include <string>

class ProgressLine {
 public:
  // Seconds from any fixed start: what the redraws are spaced by.
  using Clock = double (*)();
  static double SteadySeconds();

  ProgressLine(std::FILE* stream, bool interactive, Clock clock = SteadySeconds)
      : stream_(stream), interactive_(interactive), clock_(clock) {}

  // Put before every status, as "clip 2 of 3 "Wuson_Walk": "; empty for a single export.
  void SetClip(const std::string& clip) { clip_ = clip; }
  // Work before the plug-in's own stages (reading the scene): shown on a terminal only, so
  // that a log keeps the plug-in's stages alone.
  void ShowPreparation(const std::string& what);
  // The plug-in's status ("Stage 3/4 : Getting frame 7") and its percentage within the stage.
  void ShowStatus(const std::string& status);
  void ShowPercent(long percent);
  // The dialog closed: a terminal's line is cleared for what the run says next.
  void Finish();
  // The line that ends a written export.
  void Close(const std::string& closingLine);

 private:
  void Redraw(bool whenDue);
  long WholeExportPercent() const;

  std::FILE* stream_;
  bool interactive_;
  Clock clock_;
  std::string clip_;
  std::string status_;
  long percent_ = 0;
  bool drawn_ = false;
  double lastDrawn_ = 0.0;
  std::string lastStage_;
};
