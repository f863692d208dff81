// Small scenes built in code for the plug-in's tests.
#pragma once

#include <string>

#include "MemoryScene.h"
#include "MeshObject.h"
#include "ModifiedObject.h"
#include "RigidSkinModifier.h"
#include "SkinModifier.h"

// One triangle (0, 1, 2) at the given height with material id materialId; with uv, a
// texture vertex per corner.
MeshData TriangleMesh3(float z, std::uint16_t materialId, bool withUv);

// A mesh node whose pipeline is a modifier stack over the mesh; returns the stack.
ModifiedObject* AddModifiedMeshNode(MemoryScene& scene, const std::string& name, MeshData mesh,
                                    MemoryNode** node, MemoryNode* parent = nullptr);

// A node holding a bone's drawn geometry: convertible to a mesh but not exported as one.
MemoryNode* AddBoneGeometryNode(MemoryScene& scene, const std::string& name,
                                MemoryNode* parent = nullptr);

Matrix3 Axes(Point3 x, Point3 y, Point3 z, Point3 position);
