// Vertex placement as the game does it: the plain sum, over a vertex's weights, of weight times
// the weight's offset placed in its bone's model-space pose. Weights are not renormalised, so a
// vertex whose weights sum below 1 is drawn toward the origin; a vertex without weights sits at
// the origin. A weight naming a bone outside the skeleton is left out (the checks report it).
import { POSE_STRIDE } from './modelPoses.js';

// positions (3 floats a vertex) receive the placed vertices; normals, when given, receive the
// stored normals turned from their first weight's bone axes into model axes.
export function placeVertices(mesh, poses, numBones, positions, normals) {
  const { firstWeight, numWeights, weightBone, weightOffset, weightValue } = mesh;
  const count = numWeights.length;
  for (let v = 0; v < count; ++v) {
    let x = 0;
    let y = 0;
    let z = 0;
    const end = firstWeight[v] + numWeights[v];
    for (let w = firstWeight[v]; w < end; ++w) {
      const bone = weightBone[w];
      if (bone < 0 || bone >= numBones) continue;
      const b = POSE_STRIDE * bone;
      const ox = weightOffset[3 * w];
      const oy = weightOffset[3 * w + 1];
      const oz = weightOffset[3 * w + 2];
      const weight = weightValue[w];
      x += weight * (ox * poses[b] + oy * poses[b + 3] + oz * poses[b + 6] + poses[b + 9]);
      y += weight * (ox * poses[b + 1] + oy * poses[b + 4] + oz * poses[b + 7] + poses[b + 10]);
      z += weight * (ox * poses[b + 2] + oy * poses[b + 5] + oz * poses[b + 8] + poses[b + 11]);
    }
    positions[3 * v] = x;
    positions[3 * v + 1] = y;
    positions[3 * v + 2] = z;
    if (normals) turnNormal(mesh, poses, numBones, normals, v);
  }
}

function turnNormal(mesh, poses, numBones, normals, v) {
  const n = mesh.normals;
  const nx = n[3 * v];
  const ny = n[3 * v + 1];
  const nz = n[3 * v + 2];
  const bone = mesh.numWeights[v] > 0 ? mesh.weightBone[mesh.firstWeight[v]] : -1;
  if (bone < 0 || bone >= numBones) {
    normals[3 * v] = nx;
    normals[3 * v + 1] = ny;
    normals[3 * v + 2] = nz;
    return;
  }
  const b = POSE_STRIDE * bone;
  normals[3 * v] = nx * poses[b] + ny * poses[b + 3] + nz * poses[b + 6];
  normals[3 * v + 1] = nx * poses[b + 1] + ny * poses[b + 4] + nz * poses[b + 7];
  normals[3 * v + 2] = nx * poses[b + 2] + ny * poses[b + 5] + nz * poses[b + 8];
}
