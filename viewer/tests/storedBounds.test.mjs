// The viewer places vertices from the stored quaternions; the converter computed each frame's
// box from its own axes. Where both are right, the placed mesh fills each stored box exactly
// (up to float rounding): a wrong quaternion convention or composition order shows here.
//   CONVERTED_MODELS   BASENAME;BASENAME, models the converter wrote
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readCharacter } from '../src/Character.js';
import { parentFirstOrder, composeModelPoses, POSE_STRIDE } from '../src/skin/modelPoses.js';
import { placeVertices } from '../src/skin/placeVertices.js';
import { convertedModels, readConvertedBytes } from './convertedModels.mjs';

// Rounding apart, of the model's size: far below a visible difference.
const RELATIVE_TOLERANCE = 1e-5;

for (const baseName of convertedModels) {
  test(`placed vertices fill the stored bounds of ${baseName}`, () => {
    const { mds, mdm, mda } = readConvertedBytes(baseName);
    const named = (kind, bytes) => ({ name: `${baseName}.${kind}`, bytes });
    const { skeleton, mesh, clips, findings } = readCharacter({ mds: named('mds', mds), mdm: named('mdm', mdm), clips: [named('mda', mda)] });
    assert.deepEqual(findings.list, []);
    const { animation } = clips[0];
    const numBones = skeleton.names.length;
    const poses = new Float32Array(POSE_STRIDE * numBones);
    const positions = new Float32Array(3 * mesh.numVertices);
    const order = parentFirstOrder(skeleton.parents);
    for (let frame = 0; frame < animation.numFrames; ++frame) {
      composeModelPoses(animation, skeleton.parents, order, frame, poses);
      placeVertices(mesh, poses, numBones, positions, null);
      // The box starts at the origin, as the converter's does.
      const min = [0, 0, 0];
      const max = [0, 0, 0];
      for (const vertex of mesh.indices) {
        for (let a = 0; a < 3; ++a) {
          min[a] = Math.min(min[a], positions[3 * vertex + a]);
          max[a] = Math.max(max[a], positions[3 * vertex + a]);
        }
      }
      const stored = animation.bounds.subarray(7 * frame, 7 * frame + 6);
      const slack = RELATIVE_TOLERANCE * Math.max(1, animation.bounds[7 * frame + 6]);
      [...min, ...max].forEach((value, i) => assert.ok(Math.abs(value - stored[i]) <= slack,
        `frame ${frame}, ${i < 3 ? 'min' : 'max'} ${'xyz'[i % 3]}: placed ${value}, stored ${stored[i]}`));
    }
  });
}
