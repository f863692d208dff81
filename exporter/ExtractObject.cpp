// Reading one mesh node: its vertices with weights, its triangles and its surfaces.
#include "Brantwick.h"
#include "SceneEnum.h"

void Brantwick::ExtractObject(const std::string& meshName) {
  sceneEnum->FindMeshNode(meshName);
  currentNode = sceneEnum->foundNode;
  currentObject = sceneEnum->foundObject;
}
