// quarnel-gltf --json: the figures the command prints after writing the .glb, as one JSON
// document for scripts (its fields in docs/inspect.md).
#pragma once

#include <string>

#include "GltfCommandLine.h"
#include "GltfFidelity.h"
#include "GltfSceneBuilder.h"

namespace inspect {

std::string GltfReportJson(const GltfCommandLine& line, const GltfSource& source,
                           const GltfSkinnedScene& scene, const GltfFidelity& fidelity);

}  // namespace inspect
