// Loads a plug-in library the way a host does: dlopen, the exported names looked up, the
// entry point called with the module instance.
#pragma once

#include <memory>
#include <string>

#include "PluginInterfaces.h"

class PluginLibrary {
 public:
  explicit PluginLibrary(const std::string& path);
  ~PluginLibrary();  // calls the entry point with kLibraryDetach, then unloads
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // True when the library loaded and exports every name a host needs.
  bool Usable() const { return usable_; }
  const std::string& Error() const { return error_; }
  ModuleInstance Instance() const { return handle_; }

  int CallEntryPoint(ModuleInstance instance, unsigned long reason);
  const char* Description() const { return description_(); }
  int NumberClasses() const { return numberClasses_(); }
  ClassDesc* ClassDescAt(int i) const { return classDesc_(i); }
  unsigned long Version() const { return version_(); }

  // Creates the exporter of class 0, or none when that class is not a scene exporter.
  std::unique_ptr<SceneExport> CreateExporter() const;

 private:
  void* handle_ = nullptr;
  bool usable_ = false;
  std::string error_;
  LibEntryPointFunction entryPoint_ = nullptr;
  LibDescriptionFunction description_ = nullptr;
  LibNumberClassesFunction numberClasses_ = nullptr;
  LibClassDescFunction classDesc_ = nullptr;
  LibVersionFunction version_ = nullptr;
};
