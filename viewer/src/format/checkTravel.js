// Whether a clip's travel stayed in its poses. quarnel takes a walk's travel out of the poses and
// stores it as root movement only from the bone it takes for the root; a rig whose root bone it
// did not recognise keeps walking in its poses, away from the entity the game moves with the root
// movement. The files do not say which bone was the root, so this is the only sign they give.
import { floatText } from './Findings.js';
import { POSE_FLOATS, POSE_POSITION_FLOAT } from './layout.js';

// How far a root bone must travel, first frame to last, for quarnel to take the travel out of
// the poses on its own: the converter's figure (common/RootTravelThreshold.h).
export const ROOT_TRAVEL_THRESHOLD = 4;

// Needs a skeleton and a clip of as many bones, both free of faults. Warns (travel-in-poses)
// when the clip stores no root movement in any frame while a bone without parent travels, from
// the first frame to the last, as far as quarnel takes out of a root bone's poses on its own;
// names the bone that travels farthest.
export function checkTravelInPoses(skeleton, animation, animationFindings) {
  const { numBones, numFrames, poses, rootDeltas } = animation;
  if (numBones !== skeleton.parents.length || numFrames < 2 || rootDeltas.some((value) => value !== 0)) return;
  let farthest = 0;
  let travel = -1;
  for (let bone = 0; bone < numBones; ++bone) {
    if (skeleton.parents[bone] !== -1) continue;
    const boneTravel = netTravel(poses, numBones, numFrames, bone);
    if (boneTravel > travel) {
      farthest = bone;
      travel = boneTravel;
    }
  }
  // quarnel leaves in the poses a travel shorter than its threshold: storing none is right then.
  if (travel < ROOT_TRAVEL_THRESHOLD) return;
  const name = skeleton.names[farthest];
  animationFindings.warning('travel-in-poses', animation.blocks.rootDeltas, 'root movement', '0 0 0',
    `in every frame, while bone ${farthest} "${name}", which has no parent, travels ${floatText(Math.fround(travel))} ` +
    'from the first frame to the last in its own poses: the travel stayed in the poses, where the game does not move ' +
    `the character with it (quarnel takes it out when given root "${name}")`);
}

// From the bone's position in the first frame to its position in the last: the measure quarnel
// puts against its threshold (the sum of the root's steps), not the length of the path.
function netTravel(poses, numBones, numFrames, bone) {
  const first = POSE_FLOATS * bone + POSE_POSITION_FLOAT;
  const last = POSE_FLOATS * (numBones * (numFrames - 1) + bone) + POSE_POSITION_FLOAT;
  return Math.hypot(poses[last] - poses[first], poses[last + 1] - poses[first + 1], poses[last + 2] - poses[first + 2]);
}
