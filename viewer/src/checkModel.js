// Checks across the three files: they must agree on the bones, and the stored bounds of every
// frame must hold the mesh as the poses place it.
import { floatText } from './format/Findings.js';
import { ANIMATION, BOUNDS_FLOATS, MESH, SKELETON, boneEntryAt } from './format/layout.js';
import { parentFirstOrder, composeModelPoses, POSE_STRIDE } from './skin/modelPoses.js';
import { placeVertices } from './skin/placeVertices.js';

// Two ways of placing the same vertex in floats differ by rounding only: this much, relative
// to the size of the box, is allowed for.
const placementTolerance = (radius) => 1e-4 * (1 + 2 * radius);

// Most often a clip of another character: both files are named, so the person sees which.
export function checkBoneCounts(skeleton, skeletonFile, animation, animationFindings) {
  if (animation.numBones !== skeleton.names.length) {
    animationFindings.fault('bone-count', ANIMATION.numBones, 'numBones', animation.numBones,
      `does not fit the skeleton ${skeletonFile}, which has ${skeleton.names.length} bones`);
    return false;
  }
  return true;
}

// A weight that names no bone is written as bone 0 with weight 0; that placeholder is allowed
// even in a skeleton without bones.
export function checkWeightBones(mesh, numBones, meshFindings) {
  const at = mesh.weightBone.findIndex((bone, w) => (bone < 0 || bone >= numBones) && !(bone === 0 && mesh.weightValue[w] === 0));
  if (at < 0) return true;
  meshFindings.fault('weight-bone', mesh.blocks.weights + MESH.weightSize * at + MESH.weight.bone, `weight ${at} bone`, mesh.weightBone[at],
    `the skeleton has bones 0 to ${numBones - 1}`);
  return false;
}

// Placing every vertex in every frame costs frames times the mesh; past this many steps (a
// bone pose composed, a weight placed, a triangle corner tested) an even sample of the frames
// of all the clips is checked, as quarnel-info does. Only this warning check is sampled.
export const PLACEMENT_BUDGET = 50000000;

export function placementStepsPerFrame(skeleton, mesh) {
  let steps = skeleton.names.length + mesh.indices.length;
  for (let v = 0; v < mesh.numVertices; ++v) steps += Math.max(mesh.numWeights[v], 1);
  return steps;
}

// For each animation, the frames to check: every frame of every animation while they fit
// within budget, else as many as fit (at least one) spread evenly over the frames of all the
// animations taken one after another: frame i * frames / checked of them all.
export function framesWithinBudget(skeleton, mesh, animations, budget) {
  const frames = animations.reduce((sum, animation) => sum + animation.numFrames, 0);
  const perFrame = Math.max(placementStepsPerFrame(skeleton, mesh), 1);
  const checked = Math.min(frames, Math.max(Math.floor(budget / perFrame), 1));
  const chosen = animations.map(() => []);
  let animation = 0;
  let firstOfAnimation = 0;
  for (let i = 0; i < checked; ++i) {
    const frame = Number((BigInt(i) * BigInt(frames)) / BigInt(checked));
    while (frame >= firstOfAnimation + animations[animation].numFrames) firstOfAnimation += animations[animation++].numFrames;
    chosen[animation].push(frame - firstOfAnimation);
  }
  return chosen;
}

// For a person when the check covered a sample of a clip's frames; '' when it covered all.
export function describePlacementSample(file, { frames, framesChecked }, budget = PLACEMENT_BUDGET) {
  if (framesChecked >= frames) return '';
  return `${file}: placement checked in ${framesChecked} of ${frames} frames ` +
    `(an even sample: checking every frame of the clips would take more than ${budget} steps)`;
}

// The converter computed each frame's box from its skinned mesh; the game places the same
// vertices from the parent-relative poses. Where a placed corner leaves the box the game cannot
// show what the converter had. The usual cause: a bone whose parent is not in the files keeps
// poses relative to that parent, which the game, seeing no parent, takes as model space.
// Both are warnings: the files are well formed, the model is not what was meant. frames: those
// to check (framesWithinBudget).
export function checkPlacement(skeleton, mesh, animation, frames, skeletonFindings, animationFindings) {
  const numBones = skeleton.names.length;
  const order = parentFirstOrder(skeleton.parents);
  const tops = topBones(skeleton.parents, order);
  const poses = new Float32Array(POSE_STRIDE * numBones);
  const positions = new Float32Array(3 * mesh.numVertices);
  const framesOutsideByTopBone = new Map();
  let first = null;
  let framesOutside = 0;
  for (const f of frames) {
    composeModelPoses(animation, skeleton.parents, order, f, poses);
    placeVertices(mesh, poses, numBones, positions, null);
    const outside = cornersOutside(mesh, positions, animation.bounds.subarray(BOUNDS_FLOATS * f, BOUNDS_FLOATS * (f + 1)));
    if (outside.worst === null) continue;
    ++framesOutside;
    if (first === null) first = { frame: f, ...outside.worst };
    for (const bone of topBonesOf(tops, mesh, outside.vertices)) {
      framesOutsideByTopBone.set(bone, (framesOutsideByTopBone.get(bone) ?? 0) + 1);
    }
  }
  if (first === null) return;
  const checkedOf = frames.length < animation.numFrames ? ` of the ${frames.length} checked` : '';
  const point = `${[0, 1, 2].map((a) => floatText(first.placed[a])).join(' ')}`;
  animationFindings.warning('bounds', animation.blocks.bounds + ANIMATION.boundsSize * first.frame, `frame ${first.frame} bounds`, '',
    `do not hold the placed vertices: vertex ${first.vertex} stands at ${point}, ${floatText(Math.fround(first.distance))} outside` +
    (framesOutside > 1 ? ` (${framesOutside} frames${checkedOf} have corners outside their box)` : ''));
  for (const [bone, count] of framesOutsideByTopBone) {
    skeletonFindings.warning('orphan-pose', boneEntryAt(bone) + SKELETON.entry.parent, `bone ${bone} parent`, '-1',
      `the vertices under bone ${bone} "${skeleton.names[bone]}" leave the stored bounds in ${count} frame${count === 1 ? '' : 's'}${checkedOf} of ${animationFindings.file}: ` +
      'its poses are likely relative to a parent not in the file, which the game cannot place');
  }
}

// The corners of one frame outside its box (beyond rounding), and the one farthest out.
function cornersOutside(mesh, positions, box) {
  const tolerance = placementTolerance(box[6]);
  const vertices = new Set();
  let worst = null;
  for (const vertex of mesh.indices) {
    let squared = 0;
    for (let a = 0; a < 3; ++a) {
      const p = positions[3 * vertex + a];
      const beyond = Math.max(box[a] - p, p - box[3 + a], 0);
      squared += beyond * beyond;
    }
    const distance = Math.sqrt(squared);
    if (distance <= tolerance) continue;
    vertices.add(vertex);
    if (worst === null || distance > worst.distance) {
      worst = { vertex, distance, placed: positions.slice(3 * vertex, 3 * vertex + 3) };
    }
  }
  return { vertices, worst };
}

// For every bone, the bone without parent above it, parents first so that each is found once.
function topBones(parents, order) {
  const tops = new Int32Array(parents.length);
  for (const bone of order) tops[bone] = parents[bone] === -1 ? bone : tops[parents[bone]];
  return tops;
}

// The bones without parent above the first-weight bones of the given vertices.
function topBonesOf(tops, mesh, vertices) {
  const found = new Set();
  for (const vertex of vertices) {
    if (mesh.numWeights[vertex] === 0) continue;
    found.add(tops[mesh.weightBone[mesh.firstWeight[vertex]]]);
  }
  return found;
}
