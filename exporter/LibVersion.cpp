// The host release this build of the library is made for; each build sets its own.
#include "PluginExport.h"

#ifndef BRANTWICK_LIB_VERSION
#error "BRANTWICK_LIB_VERSION must name the host release of this build"
#endif

extern "C" PLUGIN_EXPORT unsigned long LibVersion() { return BRANTWICK_LIB_VERSION; }
