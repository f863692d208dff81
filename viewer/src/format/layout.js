// The layout of the three game files as their format pages give it: the signature, each file's
// version and header fields, each record's size and the places of its fields, and where each
// block starts for the counts a header gives. The readers, the checks, the placement and the
// drawing take their numbers from here and from nowhere else; this module imports nothing.

export const SIGNATURE = 0x12121212;

// Where every header starts: the signature, then the version.
export const HEADER_START = Object.freeze({ signature: 0, version: 4 });

// .mds: header, a table of one entry a bone, then the names back to back, each ending in a zero.
export const SKELETON = Object.freeze({
  version: 1,
  headerSize: 12,
  numBones: 8,
  entrySize: 8,
  entry: Object.freeze({ parent: 0, nameOffset: 4 }),
});

export const boneEntryAt = (bone) => SKELETON.headerSize + SKELETON.entrySize * bone;

// .mdm: header, the surface table, then the triangles, vertices and weights of all surfaces,
// each block surface after surface.
export const MESH = Object.freeze({
  version: 2,
  headerSize: 36,
  numSurfaces: 8,
  numTriangles: 12,
  numVertices: 16,
  ofsSurfaces: 20,
  ofsTriangles: 24,
  ofsVertices: 28,
  ofsWeights: 32,
  surfaceSize: 20,
  surface: Object.freeze({ id: 0, numVertices: 4, numTriangles: 8, ofsVertices: 12, ofsTriangles: 16 }),
  triangleSize: 12, // three int32 corners
  vertexSize: 28,
  vertex: Object.freeze({ u: 0, v: 4, normal: 8, numWeights: 20, firstWeight: 24 }),
  weightSize: 20,
  weight: Object.freeze({ bone: 0, offset: 4, value: 16 }),
});

// Where each block of a mesh starts, as its counts lay the file out.
export function meshBlocks(numSurfaces, numTriangles, numVertices) {
  const surfaces = MESH.headerSize;
  const triangles = surfaces + MESH.surfaceSize * numSurfaces;
  const vertices = triangles + MESH.triangleSize * numTriangles;
  const weights = vertices + MESH.vertexSize * numVertices;
  return { surfaces, triangles, vertices, weights };
}

// .mda: header, then per frame every bone's pose (frame after frame), every frame's root
// movement, every frame's bounds. The readers keep these records as runs of floats.
export const POSE_FLOATS = 7; // quaternion x, y, z, w, then position x, y, z
export const POSE_POSITION_FLOAT = 4;
export const ROOT_DELTA_FLOATS = 3;
export const BOUNDS_FLOATS = 7; // min x, y, z, max x, y, z, radius

export const ANIMATION = Object.freeze({
  version: 2,
  headerSize: 28,
  numFrames: 8,
  numBones: 12,
  ofsBoneFrames: 16,
  ofsRootDeltas: 20,
  ofsBounds: 24,
  poseSize: 4 * POSE_FLOATS,
  rootDeltaSize: 4 * ROOT_DELTA_FLOATS,
  boundsSize: 4 * BOUNDS_FLOATS,
  bounds: Object.freeze({ min: 0, max: 12, radius: 24 }),
});

// Where each block of a clip starts, and where the file ends, as its counts lay it out.
export function animationBlocks(numFrames, numBones) {
  const poses = ANIMATION.headerSize;
  const rootDeltas = poses + ANIMATION.poseSize * numBones * numFrames;
  const bounds = rootDeltas + ANIMATION.rootDeltaSize * numFrames;
  const end = bounds + ANIMATION.boundsSize * numFrames;
  return { poses, rootDeltas, bounds, end };
}
