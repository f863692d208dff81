// Lower bounds on the sizes of the mesh and animation files, known before the mesh is built.
// A hostile model can ask for far more than a file of the format can address (many surfaces
// of one id each take every triangle of that id); it is refused before the memory is spent.
#pragma once

#include <cstdint>

#include "core/Converter.h"
#include "stages/support/TrianglesBySurfaceId.h"

// No larger than the ".mdm" the writer would write: the exact surface table and triangles,
// and one vertex record with its weights for each source vertex a surface's triangles use
// (texture seams only add records). Needs the weights pruned. Stops counting once past limit.
uint64_t MdmSizeLowerBound(const Converter& converter, const TrianglesBySurfaceId& grouped,
                           uint64_t limit);

// No larger than the ".mda": the header and each frame's root movement and bounds.
uint64_t MdaSizeLowerBound(const Converter& converter);

// Stops the run through FatalError with the writers' own "Cannot write <path>: File too
// large" when either bound is past what the file's 32-bit offsets can address. Both files
// are checked whether or not they are asked for: the stages build the mesh either way.
void RefuseOutputsTooLargeToWrite(const Converter& converter, const TrianglesBySurfaceId& grouped);
