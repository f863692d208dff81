// The frame-bounds kernels, one per instruction set; FrameBoundsPaths lists them. Each sets
// bounds[f] to the box of the grouped vertices placed in frame f of frames.
#pragma once

#include <vector>

#include "core/Converter.h"
#include "stages/FrameBoundsBlocks.h"

void BoundsOfGroupsPlain(const std::vector<BlockGroup>& groups, const FramePoses& frames, FrameBounds* bounds);

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
#define QUARNEL_X86_FRAME_BOUNDS 1
void BoundsOfGroupsSse2(const std::vector<BlockGroup>& groups, const FramePoses& frames, FrameBounds* bounds);
void BoundsOfGroupsAvx2(const std::vector<BlockGroup>& groups, const FramePoses& frames, FrameBounds* bounds);
void BoundsOfGroupsAvx512(const std::vector<BlockGroup>& groups, const FramePoses& frames, FrameBounds* bounds);
#endif
