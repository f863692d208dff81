// The values brantwick is about to type into the plug-in's options dialog, checked first. The
// dialog reads whatever it is given as a person's typing (letters read as 0), so a mistyped
// value would quietly export something other than what was asked for.
#pragma once

#include <string>

#include "AppOptions.h"

// Frames must be whole numbers and rates positive numbers; "" when they are, else the mistake
// naming the option and its value.
std::string CheckTypedValues(const AppOptions& options);

// The end frame must not come before the start; a frame left out is the scene's, firstFrame
// or lastFrame. "" when the range holds, else the mistake.
std::string CheckFrameRange(const AppOptions& options, int firstFrame, int lastFrame);
