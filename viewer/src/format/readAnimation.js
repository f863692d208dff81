// The .mda animation file: per frame, every bone's parent-relative pose, then the root
// movement of every frame, then the bounds of every frame.
import { ByteView, checkHeaderStart, checkCount, checkHeaderOffset, checkFileSize } from './ByteView.js';
import { floatText } from './Findings.js';
import { ANIMATION, BOUNDS_FLOATS, POSE_FLOATS, ROOT_DELTA_FLOATS, animationBlocks } from './layout.js';

// Rotations are written from orthonormal axes; float rounding keeps them this close to unit length.
const ROTATION_LENGTH_TOLERANCE = 1e-3;
// A radius is recomputed from the stored box in float; it may differ by rounding alone.
const RADIUS_RELATIVE_TOLERANCE = 1e-5;

export function readAnimation(data, findings) {
  const bytes = new ByteView(data);
  if (!checkHeaderStart(bytes, findings, ANIMATION, '.mda animation')) return null;
  const numFrames = checkCount(bytes, findings, ANIMATION.numFrames, 'numFrames');
  const numBones = checkCount(bytes, findings, ANIMATION.numBones, 'numBones');
  if (numFrames === null || numBones === null) return null;
  // Where the counts put each block; the animation keeps it, so that no check works it out again.
  const blocks = animationBlocks(numFrames, numBones);
  // The counts must fit the file before anything else is read of them.
  if (bytes.size < blocks.end) {
    findings.fault('file-size', 0, 'file size', bytes.size,
      `expected ${blocks.end} bytes for ${numFrames} frames of ${numBones} bones: the file is cut short`);
    return null;
  }
  const offsetsHold = [
    checkHeaderOffset(bytes, findings, ANIMATION.ofsBoneFrames, 'ofsBoneFrames', blocks.poses),
    checkHeaderOffset(bytes, findings, ANIMATION.ofsRootDeltas, 'ofsRootDeltas', blocks.rootDeltas),
    checkHeaderOffset(bytes, findings, ANIMATION.ofsBounds, 'ofsBounds', blocks.bounds),
  ].every(Boolean);
  if (!offsetsHold) return null;
  if (!checkFileSize(bytes, findings, blocks.end, `for ${numFrames} frames of ${numBones} bones`)) return null;
  const animation = {
    numFrames,
    numBones,
    poses: bytes.float32Array(blocks.poses, POSE_FLOATS * numBones * numFrames),
    rootDeltas: bytes.float32Array(blocks.rootDeltas, ROOT_DELTA_FLOATS * numFrames),
    bounds: bytes.float32Array(blocks.bounds, BOUNDS_FLOATS * numFrames),
    blocks,
  };
  if (numFrames === 0) findings.warning('no-frames', ANIMATION.numFrames, 'numFrames', 0, 'the clip has no frame: there is no pose to place the character in');
  checkPoses(findings, animation);
  checkRootDeltas(findings, animation);
  checkBounds(findings, animation);
  return animation;
}

function checkPoses(findings, { poses, numBones, numFrames, blocks }) {
  for (let record = 0; record < numBones * numFrames; ++record) {
    const values = poses.subarray(POSE_FLOATS * record, POSE_FLOATS * (record + 1));
    const at = blocks.poses + ANIMATION.poseSize * record;
    const where = `frame ${Math.floor(record / numBones)} bone ${record % numBones}`;
    if (!values.every(Number.isFinite)) {
      findings.fault('non-finite', at, `${where} pose`, '', 'holds a value that is not a finite number');
      continue;
    }
    const length = Math.hypot(values[0], values[1], values[2], values[3]);
    if (Math.abs(length - 1) > ROTATION_LENGTH_TOLERANCE) {
      findings.warning('quaternion-length', at, `${where} rotation length`, floatText(Math.fround(length)),
        'a rotation should be of length 1: the bone will be scaled or skewed');
    }
  }
}

function checkRootDeltas(findings, { rootDeltas, numFrames, blocks }) {
  if (!rootDeltas.every(Number.isFinite)) {
    const index = rootDeltas.findIndex((value) => !Number.isFinite(value));
    findings.fault('non-finite', blocks.rootDeltas + 4 * index, `frame ${Math.floor(index / ROOT_DELTA_FLOATS)} root movement`, '', 'holds a value that is not a finite number');
    return;
  }
  if (numFrames > 0 && (rootDeltas[0] !== 0 || rootDeltas[1] !== 0 || rootDeltas[2] !== 0)) {
    findings.fault('root-delta', blocks.rootDeltas, 'frame 0 root movement',
      `(${floatText(rootDeltas[0])}, ${floatText(rootDeltas[1])}, ${floatText(rootDeltas[2])})`,
      'the first frame has no previous frame to move from: expected (0, 0, 0)');
  }
}

// The box starts at the origin, so it always holds it; its radius is centre to max.
function checkBounds(findings, { bounds, numFrames, blocks }) {
  for (let f = 0; f < numFrames; ++f) {
    const box = bounds.subarray(BOUNDS_FLOATS * f, BOUNDS_FLOATS * (f + 1));
    const at = blocks.bounds + ANIMATION.boundsSize * f;
    if (!box.every(Number.isFinite)) {
      findings.fault('non-finite', at, `frame ${f} bounds`, '', 'holds a value that is not a finite number');
      return;
    }
    for (let a = 0; a < 3; ++a) {
      if (box[a] > 0 || box[3 + a] < 0) {
        findings.fault('bounds-box', at, `frame ${f} bounds`, boxText(box), 'the box must hold the origin, where it starts');
        return;
      }
    }
    const radius = Math.hypot(box[3] - box[0], box[4] - box[1], box[5] - box[2]) / 2;
    if (Math.abs(radius - box[6]) > RADIUS_RELATIVE_TOLERANCE * (1 + radius)) {
      findings.fault('bounds-box', at + ANIMATION.bounds.radius, `frame ${f} radius`, floatText(box[6]),
        `expected ${floatText(Math.fround(radius))}, the distance from the box's centre to its corner`);
      return;
    }
  }
}

export function boxText(box) {
  const point = (a) => `(${floatText(box[a])}, ${floatText(box[a + 1])}, ${floatText(box[a + 2])})`;
  return `${point(0)} to ${point(3)}`;
}
