// A two-bone, three-vertex character whose placed vertices were worked out by hand.
import { skeletonBytes, meshBytes, animationBytes, boundsOf } from './gameFileBytes.mjs';

const h = Math.fround(Math.SQRT1_2);
const unit = [0, 0, 0, 1];
// X axis along +Y, Y axis along -X: a quarter turn about Z.
const quarterTurn = [0, 0, -h, h];

export const bones = [
  { name: 'hips', parent: -1 },
  { name: 'tag_head', parent: 0 },
];

export const surfaces = [{
  id: 7,
  vertices: [
    { weights: [{ bone: 0, offset: [1, 0, 0], weight: 1 }], normal: [1, 0, 0] },
    { weights: [{ bone: 1, offset: [1, 2, 0], weight: 1 }], normal: [0, 1, 0] },
    { weights: [{ bone: 0, offset: [0, 0, 0], weight: 0.5 }, { bone: 1, offset: [0, 0, 0], weight: 0.5 }] },
  ],
  triangles: [[0, 1, 2]],
}];

// The placed vertices of each frame: frame 0 stands straight, frame 1 turns both bones.
export const placed = [
  [[1, 0, 1], [1, 2, 2], [0, 0, 1.5]],
  [[0, 1, 1], [-1, -1, 1], [0, 0.5, 1]],
];

export const frames = [
  { poses: [{ rotation: unit, position: [0, 0, 1] }, { rotation: unit, position: [0, 0, 1] }] },
  { poses: [{ rotation: quarterTurn, position: [0, 0, 1] }, { rotation: quarterTurn, position: [1, 0, 0] }], rootDelta: [0.5, 0, 0] },
].map((frame, f) => ({ ...frame, bounds: boundsOf(placed[f]) }));

export function smallModelFiles() {
  return {
    mds: { name: 'small.mds', bytes: skeletonBytes(bones) },
    mdm: { name: 'small.mdm', bytes: meshBytes(surfaces) },
    mda: { name: 'small.mda', bytes: animationBytes(frames) },
  };
}

// Another clip of the same character: turned from its first frame on, standing still.
export function turnedClipBytes() {
  return animationBytes([{ ...frames[1], rootDelta: [0, 0, 0] }, frames[1]]);
}

// A clip of a three-bone character, which the small one's skeleton cannot play.
export function strangerClipBytes() {
  const pose = { rotation: unit, position: [0, 0, 1] };
  return animationBytes([{ poses: [pose, pose, pose], bounds: boundsOf([[0, 0, 1]]) }]);
}

// { mds, mdm, mda } as the files of a character with that one clip (or none).
export function characterFiles({ mds, mdm, mda }) {
  return { mds, mdm, clips: mda ? [mda] : [] };
}

// A clip of the small character walking `distance` along x in three even steps, standing
// straight: its top bone's poses carry the travel. With `storeRootMovement` each step is stored
// as root movement as well, as keepMovement leaves a walk.
export function walkingClipBytes(distance, { storeRootMovement = false } = {}) {
  const walked = [0, 1, 2, 3].map((step) => {
    const hips = [step * distance / 3, 0, 1].map(Math.fround);
    const placedHere = [[1, 0, 0], [1, 2, 1], [0, 0, 0.5]].map((offset) => offset.map((value, a) => hips[a] + value));
    return {
      poses: [{ rotation: unit, position: hips }, { rotation: unit, position: [0, 0, 1] }],
      rootDelta: storeRootMovement && step > 0 ? [distance / 3, 0, 0] : [0, 0, 0],
      bounds: boundsOf(placedHere),
    };
  });
  return animationBytes(walked);
}
