// What a plug-in library gives its host: class descriptors and the objects they create.
#pragma once

#include <vector>

#include "ClassIds.h"
#include "SceneInterfaces.h"
#include "UserInterface.h"

// Every object a class descriptor creates; the host deletes it through this base.
class PluginObject {
 public:
  virtual ~PluginObject();
};

class ClassDesc {
 public:
  virtual ~ClassDesc();
  virtual int IsPublic() = 0;
  virtual PluginObject* Create(bool loading) = 0;
  virtual int BeginCreateMode();  // creation modes are for scene objects; answers 0
  virtual int EndCreateMode();    // answers 0
  virtual const char* ClassName() = 0;
  virtual SuperClassId GetSuperClassId() = 0;
  virtual ClassId GetClassId() = 0;
  virtual const char* Category() = 0;

  // Interfaces a host may attach to the descriptor; freed with the descriptor.
  std::vector<void*> interfaceTable;
};

// Bit 0 of the export options: export the selected nodes only.
constexpr unsigned kExportSelectedOnly = 1u;

class SceneExport : public PluginObject {
 public:
  ~SceneExport() override;
  virtual int ExtCount() = 0;
  virtual const char* Ext(int n) = 0;
  virtual const char* LongDesc() = 0;
  virtual const char* ShortDesc() = 0;
  virtual const char* AuthorName() = 0;
  virtual const char* CopyrightMessage() = 0;
  virtual const char* OtherMessage1() = 0;
  virtual const char* OtherMessage2() = 0;
  virtual unsigned int Version() = 0;
  virtual void ShowAbout(WindowHandle owner) = 0;
  // Answers nonzero for success.
  virtual int DoExport(const char* name, ExportInterface* exportInterface,
                       HostInterface* hostInterface, bool suppressPrompts, unsigned options) = 0;
  virtual bool SupportsOptions(int ext, unsigned options) = 0;
};

// The names a plug-in library exports with C linkage, as the host looks them up.
using LibDescriptionFunction = const char* (*)();
using LibNumberClassesFunction = int (*)();
using LibClassDescFunction = ClassDesc* (*)(int i);
using LibVersionFunction = unsigned long (*)();
// The library entry point: the host calls it with the module instance on load (reason
// kLibraryAttach) and before unload (kLibraryDetach).
using LibEntryPointFunction = int (*)(ModuleInstance instance, unsigned long reason,
                                      void* reserved);
constexpr unsigned long kLibraryDetach = 0;
constexpr unsigned long kLibraryAttach = 1;
