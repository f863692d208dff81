// Names in angle brackets are an importer's own, not the scene's: quarnel-gltf names the node
// that holds a skeleton "<NAME>" (Blender makes it the armature and writes it back above the
// joints), and brantwick takes a node so named for the importer's and shows no bone for it, so
// the game's bones come back without one more. Both sides of the road back use these.
#pragma once

#include <string>

inline std::string ImporterOwnName(const std::string& name) { return "<" + name + ">"; }

inline bool IsImporterOwnName(const std::string& name) { return !name.empty() && name[0] == '<'; }
