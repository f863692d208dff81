// Whether a clip's travel stayed in its poses. quarnel takes a walk's travel out of the poses and
// stores it as root movement only from the bone it takes for the root; a rig whose root bone it
// did not recognise keeps walking in its poses, away from the entity the game moves with the root
// movement. The files do not say which bone was the root, so this is the only sign they give.
import { floatText } from './Findings.js';
import { composeModelPoses, parentFirstOrder, POSE_STRIDE } from '../skin/modelPoses.js';

// How far a root bone must travel, first frame to last, for quarnel to take the travel out of
// the poses on its own: the converter's figure (common/RootTravelThreshold.h).
export const ROOT_TRAVEL_THRESHOLD = 4;

// Needs a skeleton and a clip of as many bones, both free of faults. Warns (travel-in-poses)
// when the clip stores no root movement in any frame while a bone travels, from the first frame
// to the last in model space, as far as quarnel takes out of a root bone's poses on its own; of
// the topmost such bones (none above them travels that far), names the one that travels farthest.
export function checkTravelInPoses(skeleton, animation, animationFindings) {
  const { numBones, numFrames, rootDeltas } = animation;
  if (numBones !== skeleton.parents.length || numFrames < 2 || rootDeltas.some((value) => value !== 0)) return;
  const travel = netTravels(animation, skeleton.parents);
  let farthest = 0;
  let farthestTravel = -1;
  for (let bone = 0; bone < numBones; ++bone) {
    if (belowATravellingBone(skeleton.parents, travel, bone)) continue;
    if (travel[bone] > farthestTravel) {
      farthest = bone;
      farthestTravel = travel[bone];
    }
  }
  // quarnel leaves in the poses a travel shorter than its threshold: storing none is right then.
  if (farthestTravel < ROOT_TRAVEL_THRESHOLD) return;
  const name = skeleton.names[farthest];
  animationFindings.warning('travel-in-poses', animation.blocks.rootDeltas, 'root movement', '0 0 0',
    `in every frame, while bone ${farthest} "${name}", the topmost bone that travels, moves ` +
    `${floatText(Math.fround(farthestTravel))} from the first frame to the last in the poses: the travel stayed in ` +
    `the poses, where the game does not move the character with it (quarnel takes it out when given root "${name}")`);
}

// Each bone's model-space position from the first frame to the last: the measure quarnel puts
// against its threshold (the sum of the root's steps), not the length of the path. The root
// quarnel is told of may stand below bones that stay still (a scene's armature).
function netTravels(animation, parents) {
  const order = parentFirstOrder(parents);
  const first = composeModelPoses(animation, parents, order, 0, new Float64Array(POSE_STRIDE * parents.length));
  const last = composeModelPoses(animation, parents, order, animation.numFrames - 1,
    new Float64Array(POSE_STRIDE * parents.length));
  const travel = new Float64Array(parents.length);
  for (let bone = 0; bone < parents.length; ++bone) {
    const p = POSE_STRIDE * bone + 9;
    travel[bone] = Math.hypot(last[p] - first[p], last[p + 1] - first[p + 1], last[p + 2] - first[p + 2]);
  }
  return travel;
}

// Whether a bone above this one travels as far: then this one travels with it. The skeleton
// reader has already refused loops.
function belowATravellingBone(parents, travel, bone) {
  for (let parent = parents[bone]; parent !== -1; parent = parents[parent]) {
    if (travel[parent] >= ROOT_TRAVEL_THRESHOLD) return true;
  }
  return false;
}
