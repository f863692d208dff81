// quarnel-character SCENE OUTDIR/NAME [options] [-- WORD...]
//
// One command for a whole character: exports each clip with brantwick, converts each export
// with quarnel (both run as processes, several at once), checks that every clip has the mesh's
// skeleton and places NAME.mds, NAME.mdm and the clips' files into OUTDIR as one set. Exit
// status 0 when the set was written, 1 when not (an earlier character there stays whole), 2 for
// a wrong command line, 128 and the signal's number when a signal stopped it.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "CharacterOptions.h"
#include "CharacterSet.h"
#include "ClipPlan.h"
#include "OutOfMemory.h"
#include "ProcessRunner.h"
#include "SafeOutputFile.h"
#include "SkeletonCheck.h"
#include "ToolLocation.h"
#include "ToolNotices.h"

namespace {

const char* const kProgram = "quarnel-character";

struct Tools {
  std::string brantwick;
  std::string quarnel;
};

// What a run is about: where the character goes and the clips it holds.
struct Run {
  CharacterOptions options;
  Tools tools;
  std::string folder;  // OUTDIR, "." when the path has none
  std::string prefix;  // OUTDIR/ as given, "" when none: the readers name files so
  std::string name;
  std::vector<PlannedClip> clips;
  CharacterSet set;
};

std::string ToolFailure(const std::string& tool, const ProcessOutcome& outcome) {
  if (!outcome.started) return "cannot run " + tool + ": " + OutputErrorText(outcome.status);
  if (!outcome.exited) return tool + " was stopped by signal " + std::to_string(outcome.status);
  return tool + " ended with status " + std::to_string(outcome.status);
}

// The run's failure, which leaves what stood at the path as it was.
int NothingWritten(const Run& run, const std::string& why) {
  return ReportFailure(kProgram, run.options.output + ": nothing written: " + why);
}

int Interrupted(const Run& run, int signal) {
  std::fprintf(stderr, "%s: %s: interrupted, nothing written\n", kProgram,
               run.options.output.c_str());
  return 128 + signal;
}

// How messages name clip i: `clip "Walk"`, or the scene's first clip when none was asked for.
std::string ClipWords(const Run& run, std::size_t i) {
  const PlannedClip& clip = run.clips[i];
  return clip.selection.empty() ? clip.title : "clip " + Quoted(clip.title);
}

std::string WorkFile(const Run& run, std::size_t clip, const std::string& extension) {
  return run.set.WorkFolder() + "/clip" + std::to_string(clip) + extension;
}

// Each job is a brantwick holding a whole scene, or a quarnel holding a whole export: more at
// once than this costs memory a large scene may not have, for little time.
constexpr unsigned kMostJobsAtOnce = 8;

unsigned Parallel() { return std::clamp(std::thread::hardware_concurrency(), 1u, kMostJobsAtOnce); }

// Fills run.clips from --animation; for "all", from brantwick's list of the scene. Answers a
// status when the run ends here.
std::optional<int> PlanRun(Run& run) {
  const std::vector<std::string>& animations = run.options.animations;
  if (animations.size() != 1 || animations[0] != "all") {
    const std::string mistake = PlanClips(run.name, animations, run.clips);
    if (!mistake.empty()) return ReportMisuse(kProgram, mistake);
    return std::nullopt;
  }
  const ProcessJob list{{run.tools.brantwick, "--list", "--", run.options.scene},
                        run.set.WorkFolder() + "/list.txt",
                        run.set.WorkFolder() + "/list.log"};
  const RunResult listed = RunJobs({list}, 1);
  if (listed.stopSignal != 0) return Interrupted(run, listed.stopSignal);
  const ProcessOutcome& outcome = listed.outcomes[0];
  if (listed.failed >= 0) {
    for (const std::string& line : NoticesIn(outcome.errorLog))
      std::fprintf(stderr, "%s\n", line.c_str());
    return NothingWritten(
        run, "the scene's clips are unknown: " + ToolFailure("brantwick --list", outcome));
  }
  const std::string mistake = PlanEveryClip(run.name, outcome.log, run.clips);
  if (!mistake.empty()) return NothingWritten(run, run.options.scene + ": " + mistake);
  return std::nullopt;
}

// A mistake brantwick found in the options this command handed on: said as this command's own.
std::optional<int> AsOwnMisuse(const ProcessOutcome& outcome) {
  if (!outcome.exited || outcome.status != 2) return std::nullopt;
  for (const std::string& line : LinesOf(outcome.log)) {
    if (line.compare(0, 11, "brantwick: ") == 0) return ReportMisuse(kProgram, line.substr(11));
  }
  return std::nullopt;
}

void PassNoticesOn(const Run& run, const std::vector<std::vector<std::string>>& notices) {
  std::vector<std::string> clipWords;
  for (std::size_t i = 0; i < run.clips.size(); ++i) clipWords.push_back(ClipWords(run, i));
  for (const std::string& line : MergedNotices(notices, clipWords))
    std::fprintf(stderr, "%s\n", line.c_str());
}

std::optional<int> Export(Run& run, std::vector<std::vector<std::string>>& notices) {
  std::vector<ProcessJob> jobs;
  for (std::size_t i = 0; i < run.clips.size(); ++i) {
    ProcessJob job{{run.tools.brantwick}, WorkFile(run, i, ".export.log"), ""};
    job.arguments.insert(job.arguments.end(), run.options.exportFlags.begin(),
                         run.options.exportFlags.end());
    if (!run.clips[i].selection.empty()) {
      job.arguments.insert(job.arguments.end(), {"--animation", run.clips[i].selection});
    }
    job.arguments.insert(job.arguments.end(), {"--", run.options.scene, WorkFile(run, i, ".skl")});
    jobs.push_back(job);
  }
  const RunResult result = RunJobs(jobs, Parallel());
  if (result.stopSignal != 0) return Interrupted(run, result.stopSignal);
  if (result.failed >= 0) {
    const ProcessOutcome& outcome = result.outcomes[result.failed];
    if (std::optional<int> misuse = AsOwnMisuse(outcome)) return misuse;
    for (const std::string& line : NoticesIn(outcome.log))
      std::fprintf(stderr, "%s\n", line.c_str());
    return NothingWritten(run, ToolFailure("brantwick", outcome) + " on " +
                                   ClipWords(run, result.failed) + " of " + run.options.scene);
  }
  for (const ProcessOutcome& outcome : result.outcomes) notices.push_back(NoticesIn(outcome.log));
  return std::nullopt;
}

std::optional<int> CheckSkeletons(Run& run) {
  std::optional<std::vector<std::string>> mesh;
  for (std::size_t i = 0; i < run.clips.size(); ++i) {
    const std::optional<std::vector<std::string>> bones =
        ReadSkeletonLines(WorkFile(run, i, ".skl"));
    if (!bones) {
      return NothingWritten(run, ClipWords(run, i) + ": brantwick's export has no bone list");
    }
    if (i == 0) {
      mesh = bones;
      continue;
    }
    const std::string difference = SkeletonDifference(*mesh, *bones);
    if (!difference.empty()) {
      return NothingWritten(run, ClipWords(run, i) +
                                     " is of another skeleton than the mesh's (from " +
                                     ClipWords(run, 0) + "): " + difference);
    }
  }
  return std::nullopt;
}

// The skeleton and mesh from the first clip's export, whose first frame is the pose they are
// measured in; each clip's animation from its own.
std::optional<int> Convert(Run& run, std::vector<std::vector<std::string>>& notices) {
  auto conversion = [&](std::size_t clip, const char* only, const char* log) {
    ProcessJob job{
        {run.tools.quarnel, WorkFile(run, clip, ""), only}, WorkFile(run, clip, log), ""};
    job.arguments.insert(job.arguments.end(), run.options.converterWords.begin(),
                         run.options.converterWords.end());
    return job;
  };
  std::vector<ProcessJob> jobs{conversion(0, "baseOnly", ".base.log")};
  for (std::size_t i = 0; i < run.clips.size(); ++i)
    jobs.push_back(conversion(i, "animOnly", ".animation.log"));
  const RunResult result = RunJobs(jobs, Parallel());
  if (result.stopSignal != 0) return Interrupted(run, result.stopSignal);
  if (result.failed >= 0) {
    const ProcessOutcome& outcome = result.outcomes[result.failed];
    for (const std::string& line : NoticesIn(outcome.log))
      std::fprintf(stderr, "%s\n", line.c_str());
    const std::string what =
        result.failed == 0 ? "the skeleton and mesh" : ClipWords(run, result.failed - 1);
    return NothingWritten(run, ToolFailure("quarnel", outcome) + " on " + what);
  }
  for (std::size_t i = 0; i < run.clips.size(); ++i) {
    const std::vector<std::string> said = NoticesIn(result.outcomes[i + 1].log);
    notices[i].insert(notices[i].end(), said.begin(), said.end());
  }
  const std::vector<std::string> base = NoticesIn(result.outcomes[0].log);
  notices[0].insert(notices[0].end(), base.begin(), base.end());
  return std::nullopt;
}

std::string Listed(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) text += (text.empty() ? "" : ", ") + path;
  return text;
}

// Clips of the same name from earlier runs would be read as clips of this character: named,
// and with --clean removed. Answers the closing line's part about them.
std::string HandleOtherClips(const Run& run, const std::vector<std::string>& written,
                             bool& failed) {
  const std::vector<std::string> others = ClipsNotWritten(run.options.output, written);
  if (others.empty()) return "";
  if (!run.options.clean) {
    return "; " + Listed(others) + (others.size() == 1 ? " was" : " were") +
           " not written by this run and would be read as " +
           (others.size() == 1 ? "a clip" : "clips") + " of " + run.name + " (--clean removes " +
           (others.size() == 1 ? "it" : "them") + ")";
  }
  for (const std::string& other : others) {
    std::error_code error;
    if (!std::filesystem::remove(other, error) && error) {
      ReportFailure(kProgram, other + ": cannot remove: " + error.message());
      failed = true;
    }
  }
  return "; removed " + Listed(others) + ", not written by this run";
}

int Place(Run& run) {
  const std::string character = run.prefix + run.name;
  std::vector<std::pair<std::string, std::string>> moves{
      {WorkFile(run, 0, ".mds"), character + ".mds"},
      {WorkFile(run, 0, ".mdm"), character + ".mdm"}};
  std::vector<std::string> clipFiles;
  for (std::size_t i = 0; i < run.clips.size(); ++i) {
    clipFiles.push_back(run.prefix + run.clips[i].fileName);
    moves.push_back({WorkFile(run, i, ".mda"), clipFiles.back()});
  }
  if (const int signal = PendingStopSignal()) return Interrupted(run, signal);
  std::string reason;
  if (!run.set.Place(moves, reason)) return NothingWritten(run, reason);
  bool failed = false;
  const std::string others = HandleOtherClips(run, clipFiles, failed);
  std::printf("wrote %s.mds, %s.mdm and %s%s\n", character.c_str(), character.c_str(),
              clipFiles.size() == 1
                  ? ("the clip " + clipFiles[0]).c_str()
                  : (std::to_string(clipFiles.size()) + " clips: " + Listed(clipFiles)).c_str(),
              others.c_str());
  if (std::fflush(stdout) != 0) {
    return ReportFailure(kProgram, "standard output: cannot write: " + OutputErrorText(errno));
  }
  return failed ? kExitFailure : 0;
}

std::optional<int> FindTools(Run& run) {
  run.tools = {FindTool("brantwick"), FindTool("quarnel")};
  for (const auto& [name, path] :
       {std::pair{"brantwick", run.tools.brantwick}, {"quarnel", run.tools.quarnel}}) {
    if (path.empty()) {
      return ReportFailure(
          kProgram, std::string("cannot find ") + name + " beside " + kProgram + " or on PATH");
    }
  }
  return std::nullopt;
}

void SplitOutput(Run& run) {
  const std::string& output = run.options.output;
  const std::string::size_type slash = output.rfind('/');
  run.prefix = slash == std::string::npos ? "" : output.substr(0, slash + 1);
  run.folder = slash == std::string::npos ? "." : slash == 0 ? "/" : output.substr(0, slash);
  run.name = slash == std::string::npos ? output : output.substr(slash + 1);
}

int RunQuarnelCharacter(int argc, char** argv) {
  HoldStopSignals();
  Run run;
  std::string mistake;
  switch (ReadCharacterCommandLine(std::vector<std::string>(argv + 1, argv + argc), run.options,
                                   mistake)) {
    case CommandLineRequest::kHelp:
      std::fputs(kCharacterUsage, stdout);
      return std::fflush(stdout) == 0 ? 0 : kExitFailure;
    case CommandLineRequest::kVersion:
      std::fputs(VersionLine(kProgram).c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : kExitFailure;
    case CommandLineRequest::kMistake:
      return ReportMisuse(kProgram, mistake);
    case CommandLineRequest::kRun:
      break;
  }
  SplitOutput(run);
  if (std::optional<int> status = FindTools(run)) return *status;
  std::string reason;
  if (!run.set.Open(run.folder, run.name, reason)) return NothingWritten(run, reason);
  if (std::optional<int> status = PlanRun(run)) return *status;
  std::vector<std::vector<std::string>> notices;
  if (std::optional<int> status = Export(run, notices)) return *status;
  if (std::optional<int> status = CheckSkeletons(run)) return *status;
  if (std::optional<int> status = Convert(run, notices)) return *status;
  PassNoticesOn(run, notices);
  return Place(run);
}

}  // namespace

int main(int argc, char** argv) {
  return RunReportingOutOfMemory(kProgram, [&] { return RunQuarnelCharacter(argc, argv); });
}
