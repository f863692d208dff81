// Out-of-line destructors: they anchor each interface's type information in this library,
// so a host and a plug-in loaded beside it agree on the types.
#include "PluginInterfaces.h"
#include "SceneInterfaces.h"
#include "SkinInterfaces.h"

HostInterface::~HostInterface() = default;
void HostInterface::LogError(int, const char*) {}
ITreeEnumProc::~ITreeEnumProc() = default;
ExportInterface::~ExportInterface() = default;
SceneObject::~SceneObject() = default;
DerivedObject* SceneObject::AsDerivedObject() { return nullptr; }
TriangleMesh::~TriangleMesh() = default;
SceneNode::~SceneNode() = default;
ModifierInterface::~ModifierInterface() = default;
Modifier::~Modifier() = default;
DerivedObject::~DerivedObject() = default;
DerivedObject* DerivedObject::AsDerivedObject() { return this; }

SkinContext::~SkinContext() = default;
SkinInterface::~SkinInterface() = default;
RigidSkinVertex::~RigidSkinVertex() = default;
RigidSkinContext::~RigidSkinContext() = default;
RigidSkinInterface::~RigidSkinInterface() = default;

PluginObject::~PluginObject() = default;
ClassDesc::~ClassDesc() = default;
int ClassDesc::BeginCreateMode() { return 0; }
int ClassDesc::EndCreateMode() { return 0; }
SceneExport::~SceneExport() = default;
