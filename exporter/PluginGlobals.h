// State of the library shared by the entry point, the dialogs and the export run.
#pragma once

#include "UserInterface.h"

extern ModuleInstance pluginInstance;  // stored by the entry point on every call
extern bool controlsInitialized;       // set once the control libraries are initialised
// Set by Cancel in either dialog, cleared when an export starts, polled by the run.
extern bool cancelRequested;
