// One run of the brantwick command: read the scene, load the plug-in build of the chosen
// release, serve the scene to it and report. Answers the exit status: 0 when the file was
// written, 1 on any failure (after a message naming the file on standard error), 2 on a
// mistake in the command line (kExitFailure and kExitMisuse, common/CommandReport.h), 130 when
// Ctrl-C cancelled the export.
#pragma once

#include <string>
#include <vector>

constexpr int kExitWritten = 0;
constexpr int kExitInterrupted = 130;

int RunBrantwick(const std::vector<std::string>& arguments);
