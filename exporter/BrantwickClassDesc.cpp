/*
 * Answers the host's questions about the plugin class with constants and makes a new Brantwick on
 * every Create call, whatever the flag says.
 */
#include "BrantwickClassDesc.h"

#include "Brantwick.h"

int BrantwickClassDesc::IsPublic() { return 1; }

PluginObject* BrantwickClassDesc::Create(bool) { return new Brantwick(); }

const char* BrantwickClassDesc::ClassName() { return "Skeleton exporter"; }

SuperClassId BrantwickClassDesc::GetSuperClassId() { return kSceneExportSuperClass; }

ClassId BrantwickClassDesc::GetClassId() { return kBrantwickClassId; }

const char* BrantwickClassDesc::Category() { return "Export"; }
