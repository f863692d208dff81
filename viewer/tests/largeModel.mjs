// A large character for the placement figure: bones in a branching tree, every vertex on four
// bones, a few frames of turning joints. Its stored box is wide enough to hold any pose.
import { skeletonBytes, meshBytes, animationBytes } from './gameFileBytes.mjs';

export function largeModelFiles({ numBones, numVertices, numFrames, numSurfaces = 4 }) {
  const bones = Array.from({ length: numBones }, (_, k) => ({ name: `bone${k}`, parent: k === 0 ? -1 : Math.floor((k - 1) / 2) }));
  const perSurface = Math.ceil(numVertices / numSurfaces);
  const surfaces = [];
  for (let s = 0, made = 0; s < numSurfaces; ++s) {
    const count = Math.min(perSurface, numVertices - made);
    const vertices = Array.from({ length: count }, (_, i) => {
      const v = made + i;
      const weights = [0.4, 0.3, 0.2, 0.1].map((weight, w) => ({
        bone: (v * 7 + w * 13) % numBones, offset: [0.01 * (v % 17), 0.02 * w, 0.005 * (v % 5)], weight,
      }));
      return { u: i / count, v: s / numSurfaces, normal: [0, 0, 1], weights };
    });
    const triangles = [];
    for (let i = 0; i + 2 < count; i += 3) triangles.push([i, i + 1, i + 2]);
    surfaces.push({ id: s, vertices, triangles });
    made += count;
  }
  const frames = Array.from({ length: numFrames }, (_, f) => {
    const half = 0.05 * f;
    const rotation = [0, Math.sin(half), 0, Math.cos(half)];
    const poses = bones.map((bone) => ({ rotation, position: bone.parent === -1 ? [0, 0, 1] : [0.1, 0, 0] }));
    return { poses, rootDelta: f === 0 ? [0, 0, 0] : [0.01, 0, 0], bounds: { min: [-1e4, -1e4, -1e4], max: [1e4, 1e4, 1e4] } };
  });
  return {
    mds: skeletonBytes(bones),
    mdm: meshBytes(surfaces),
    mda: animationBytes(frames),
  };
}
