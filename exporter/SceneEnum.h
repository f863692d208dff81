// The scene walker of one export. Nodes are found by name: every lookup is a full walk,
// and the switches decide what the per-node callback does.
#pragma once

#include <string>
#include <vector>

#include "SceneInterfaces.h"

class SceneEnum : public ITreeEnumProc {
 public:
  SceneEnum(HostInterface* hostInterface, ExportInterface* exportInterface, bool selectedOnly);

  int Callback(SceneNode* node) override;

  // Names of the accepted mesh nodes, in walk order (the list is emptied first).
  void GatherObjects(std::vector<std::string>* names);
  // Names of all accepted nodes, in walk order (the list is emptied first).
  void GatherBones(std::vector<std::string>* names);
  // The last accepted mesh node of that name and its object, or none and none.
  void FindMeshNode(const std::string& name);
  // The last accepted node of that name and its object, or none and none.
  void FindNode(const std::string& name);

  HostInterface* hostInterface;
  ExportInterface* exportInterface;
  bool selectedOnly;
  std::vector<std::string>* nameList = nullptr;
  std::string targetName;
  SceneNode* foundNode = nullptr;
  SceneObject* foundObject = nullptr;
  bool meshesOnly = false;
  bool collectNames = false;
  bool matchName = false;

 private:
  TimeValue walkTime = 0;  // the host's time while a walk runs
  void Walk(bool meshes, bool collect, bool match);
};
