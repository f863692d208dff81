#include "ProgressLine.h"

namespace {

// "Stage 2/4 : Getting frame 7" belongs to stage "Stage 2/4"; a status of another form is a
// stage of its own.
std::string StageOf(const std::string& status) {
  std::string::size_type separator = status.find(" : ");
  return separator == std::string::npos ? status : status.substr(0, separator);
}

}  // namespace

void ProgressLine::Redraw() {
  // Carriage return and erase-line: the same terminal line shows the newest state.
  std::fprintf(stream_, "\r\033[K%s  %3ld%%", status_.c_str(), percent_);
  std::fflush(stream_);
  drawn_ = true;
}

void ProgressLine::ShowStatus(const std::string& status) {
  status_ = status;
  if (interactive_) {
    Redraw();
    return;
  }
  std::string stage = StageOf(status);
  if (stage == lastStage_) return;
  lastStage_ = stage;
  std::fprintf(stream_, "%s\n", status.c_str());
  std::fflush(stream_);
}

void ProgressLine::ShowPercent(long percent) {
  percent_ = percent;
  if (interactive_) Redraw();
}

void ProgressLine::Finish() {
  if (interactive_ && drawn_) {
    std::fprintf(stream_, "\n");
    std::fflush(stream_);
  }
  drawn_ = false;
  lastStage_.clear();
}
