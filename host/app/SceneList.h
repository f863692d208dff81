// brantwick --list: what the plug-in would see of a scene, printed for a person to pick
// --animation and --selected from, without exporting anything.
#pragma once

#include <cstdio>
#include <string>

#include "SceneImport.h"

void PrintSceneList(const std::string& scenePath, const ImportedScene& imported, std::FILE* out);

// --list --json: the same facts as one JSON document (its fields in docs/brantwick.md).
std::string SceneListJson(const std::string& scenePath, const ImportedScene& imported);
