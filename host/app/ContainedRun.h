// brantwick's work runs in a child process, so that a crash inside assimp's reader (a damaged
// file can make it read out of bounds, free twice or fail an assertion) costs a message and a
// status rather than the program: the child does everything brantwick does (progress, Ctrl-C,
// the closing line, the files), and the parent waits for it and says what became of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs body in a child process and answers its exit status. When the child dies of a signal
// while assimp reads scenePath, says "brantwick: SCENEPATH: the scene reader stopped (signal
// N): the file is damaged or not one assimp can read" and answers 1. When it dies of a signal
// otherwise (a second Ctrl-C, SIGTERM), the temporaries it left in outputFolders are removed
// and this process ends by the same signal. A SIGTERM, SIGHUP or SIGQUIT sent to this process,
// or a SIGINT sent by kill (a terminal's Ctrl-C reaches the child itself), is passed on to
// the child. Without a child to be had, body runs here. In the child this answers body's
// status too: the caller (brantwick's main) must end the process with it at once, in either
// process, and do nothing more after the call.
// A child killed outright (SIGKILL) while it reads is named as such: the kernel's out-of-memory
// killer, or someone else, stopped it; the file is not blamed.
int RunWithSceneReaderContained(const std::string& scenePath,
                                const std::vector<std::string>& outputFolders,
                                const std::function<int()>& body);
