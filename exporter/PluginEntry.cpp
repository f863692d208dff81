// The library's entry point and the names the host looks up after loading it.
#include "BrantwickClassDesc.h"
#include "PluginExport.h"
#include "PluginGlobals.h"

ModuleInstance pluginInstance = nullptr;
bool controlsInitialized = false;
bool cancelRequested = false;

static BrantwickClassDesc classDescriptor;

// The reason (load, unload, thread events) does not matter: the instance is kept from the
// latest call and the control libraries are initialised on the first.
extern "C" PLUGIN_EXPORT int LibEntryPoint(ModuleInstance instance, unsigned long, void*) {
  pluginInstance = instance;
  if (!controlsInitialized) {
    InitCustomControls(pluginInstance);
    InitCommonControls();
    controlsInitialized = true;
  }
  return 1;
}

extern "C" PLUGIN_EXPORT const char* LibDescription() { return "Skeleton exporter"; }

extern "C" PLUGIN_EXPORT int LibNumberClasses() { return 1; }

extern "C" PLUGIN_EXPORT ClassDesc* LibClassDesc(int i) {
  return i == 0 ? &classDescriptor : nullptr;
}
