// Checks across the three files: they must agree on the bones, and the stored bounds of every
// frame must hold the mesh as the poses place it.
import { BOUNDS_FLOATS, boxText } from './readAnimation.js';
import { floatText } from './Findings.js';
import { parentFirstOrder, composeModelPoses, POSE_STRIDE } from '../skin/modelPoses.js';
import { placeVertices } from '../skin/placeVertices.js';

// The converter places vertices from its own axes, this viewer from the stored quaternions;
// both are floats, so a corner may stray past the box by rounding. 1e-4 of the model's size
// (0.1 mm on a 1 m character) is far below anything a person could see.
const BOUNDS_RELATIVE_TOLERANCE = 1e-4;

export function checkBoneCounts(skeleton, animation, animationFindings) {
  if (animation.numBones !== skeleton.names.length) {
    animationFindings.fault('bone-count', 12, 'numBones', animation.numBones,
      `the skeleton has ${skeleton.names.length} bones`);
    return false;
  }
  return true;
}

export function checkWeightBones(mesh, numBones, meshFindings) {
  const at = mesh.weightBone.findIndex((bone) => bone < 0 || bone >= numBones);
  if (at < 0) return true;
  const ofsWeights = 36 + 20 * mesh.surfaces.length + 12 * mesh.numTriangles + 28 * mesh.numVertices;
  meshFindings.fault('weight-bone', ofsWeights + 20 * at, `weight ${at} bone`, mesh.weightBone[at],
    `the skeleton has bones 0 to ${numBones - 1}`);
  return false;
}

// Every triangle corner of every frame, placed, must lie inside that frame's stored box.
export function checkBoundsHoldMesh(skeleton, mesh, animation, animationFindings) {
  const numBones = skeleton.names.length;
  const order = parentFirstOrder(skeleton.parents);
  const poses = new Float32Array(POSE_STRIDE * numBones);
  const positions = new Float32Array(3 * mesh.numVertices);
  const ofsBounds = 28 + 28 * animation.numBones * animation.numFrames + 12 * animation.numFrames;
  for (let f = 0; f < animation.numFrames; ++f) {
    composeModelPoses(animation, skeleton.parents, order, f, poses);
    placeVertices(mesh, poses, numBones, positions, null);
    const box = animation.bounds.subarray(BOUNDS_FLOATS * f, BOUNDS_FLOATS * (f + 1));
    const slack = BOUNDS_RELATIVE_TOLERANCE * Math.max(1, box[6]);
    for (const vertex of mesh.indices) {
      for (let a = 0; a < 3; ++a) {
        const p = positions[3 * vertex + a];
        if (p < box[a] - slack || p > box[3 + a] + slack) {
          const point = `(${[0, 1, 2].map((i) => floatText(positions[3 * vertex + i])).join(', ')})`;
          animationFindings.fault('bounds-mesh', ofsBounds + 4 * BOUNDS_FLOATS * f, `frame ${f} bounds`, boxText(box),
            `vertex ${vertex} is placed at ${point}, outside the box`);
          return false;
        }
      }
    }
  }
  return true;
}
