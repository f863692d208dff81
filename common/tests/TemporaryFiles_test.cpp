// The clean-up of leftovers: only the temporaries of a process that no longer exists and that
// no one holds are removed; a live writer's file and every other name stay.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "TemporaryFiles.h"

namespace {

// The id of a process that has ended and been reaped.
pid_t EndedProcess() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  int status = 0;
  waitpid(pid, &status, 0);
  return pid;
}

TEST(RemoveLeftoverTemporaries, RemovesOnlyWhatAnEndedProcessLeftUnheld) {
  ScratchFolder folder;
  const std::string ended = std::to_string(EndedProcess());
  const std::string living = std::to_string(getppid());
  folder.Write("walk.mds.part-" + ended + "-0", "left by a killed run");
  folder.Write("walk.mdm.part-" + ended + "-1", "still held by a writer in another namespace");
  folder.Write("walk.mda.part-" + living + "-2", "being written");
  folder.Write("walk.mda.part-" + std::to_string(getpid()) + "-3", "this process's own");
  folder.Write("notes.part-" + ended, "not a temporary's name");
  folder.Write("thesis.part-" + ended + "-2", "a user's own file, of no output's name");
  folder.Write("walk.mds", "an output");
  const int held = open(folder.Path("walk.mdm.part-" + ended + "-1").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  EXPECT_EQ(RemoveLeftoverTemporaries(folder.Path()), 1);
  close(held);
  // In the folder's sorted order, which depends on the process numbers' digits.
  std::vector<std::string> kept{"notes.part-" + ended,
                                "thesis.part-" + ended + "-2",
                                "walk.mda.part-" + living + "-2",
                                "walk.mda.part-" + std::to_string(getpid()) + "-3",
                                "walk.mdm.part-" + ended + "-1",
                                "walk.mds"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(folder.FileNames(), kept);
}

}  // namespace
