#include "ProgressLine.h"

#include <chrono>
#include <cstdlib>

namespace {

constexpr double kSecondsBetweenRedraws = 0.1;

// "Stage 2/4 : Getting frame 7" belongs to stage "Stage 2/4"; a status of another form is a
// stage of its own.
std::string StageOf(const std::string& status) {
  std::string::size_type separator = status.find(" : ");
  return separator == std::string::npos ? status : status.substr(0, separator);
}

// Where each of the plug-in's four stages ends, in percent of the whole export: setting up and
// reading the meshes are quick, sampling the frames takes most of the time, writing little.
constexpr long kStageEnds[] = {5, 25, 95, 100};

}  // namespace

double ProgressLine::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The stage's share of the whole, from "Stage K/4"; a status without a stage shows 0.
long ProgressLine::WholeExportPercent() const {
  int stage = 0;
  int stages = 0;
  if (std::sscanf(status_.c_str(), "Stage %d/%d", &stage, &stages) != 2 || stages != 4 ||
      stage < 1 || stage > 4) {
    return 0;
  }
  const long begin = stage == 1 ? 0 : kStageEnds[stage - 2];
  const long end = kStageEnds[stage - 1];
  return begin + (end - begin) * percent_ / 100;
}

// Carriage return and erase-line: the same terminal line shows the newest state, redrawn when
// the last drawing is old enough (a frame takes far less than the eye can follow).
void ProgressLine::Redraw(bool whenDue) {
  const double now = clock_();
  if (whenDue && drawn_ && now - lastDrawn_ < kSecondsBetweenRedraws) return;
  std::fprintf(stream_, "\r\033[K%s%s  %3ld%%", clip_.c_str(), status_.c_str(),
               WholeExportPercent());
  std::fflush(stream_);
  drawn_ = true;
  lastDrawn_ = now;
}

void ProgressLine::ShowPreparation(const std::string& what) {
  if (!interactive_) return;
  status_ = what;
  percent_ = 0;
  Redraw(true);
}

void ProgressLine::ShowStatus(const std::string& status) {
  status_ = status;
  if (interactive_) {
    Redraw(true);
    return;
  }
  std::string stage = StageOf(status);
  if (stage == lastStage_) return;
  lastStage_ = stage;
  std::fprintf(stream_, "%s%s\n", clip_.c_str(), status.c_str());
  std::fflush(stream_);
}

void ProgressLine::ShowPercent(long percent) {
  percent_ = percent;
  if (interactive_) Redraw(true);
}

void ProgressLine::Finish() {
  if (interactive_ && drawn_) {
    std::fprintf(stream_, "\r\033[K");
    std::fflush(stream_);
  }
  drawn_ = false;
  lastStage_.clear();
}

void ProgressLine::Close(const std::string& closingLine) {
  Finish();
  std::fprintf(stream_, "%s\n", closingLine.c_str());
  std::fflush(stream_);
}
