// The .mda animation file: per frame, every bone's parent-relative pose, then the root
// movement of every frame, then the bounds of every frame.
import { ByteView, checkHeaderStart, checkCount, checkHeaderOffset, checkFileSize } from './ByteView.js';
import { floatText } from './Findings.js';

const HEADER_SIZE = 28;
export const POSE_FLOATS = 7;   // quaternion x, y, z, w, then position x, y, z
export const BOUNDS_FLOATS = 7; // min x, y, z, max x, y, z, radius
// Rotations are written from orthonormal axes; float rounding keeps them this close to unit length.
const ROTATION_LENGTH_TOLERANCE = 1e-3;
// A radius is recomputed from the stored box in float; it may differ by rounding alone.
const RADIUS_RELATIVE_TOLERANCE = 1e-5;

export function readAnimation(data, findings) {
  const bytes = new ByteView(data);
  if (!checkHeaderStart(bytes, findings, 2, HEADER_SIZE, '.mda animation')) return null;
  const numFrames = checkCount(bytes, findings, 8, 'numFrames');
  const numBones = checkCount(bytes, findings, 12, 'numBones');
  if (numFrames === null || numBones === null) return null;
  const ofsRootDeltas = HEADER_SIZE + 4 * POSE_FLOATS * numBones * numFrames;
  const ofsBounds = ofsRootDeltas + 12 * numFrames;
  const needed = ofsBounds + 4 * BOUNDS_FLOATS * numFrames;
  // The counts must fit the file before anything else is read of them.
  if (bytes.size < needed) {
    findings.fault('file-size', 0, 'file size', bytes.size,
      `expected ${needed} bytes for ${numFrames} frames of ${numBones} bones: the file is cut short`);
    return null;
  }
  const offsetsHold = [
    checkHeaderOffset(bytes, findings, 16, 'ofsBoneFrames', HEADER_SIZE),
    checkHeaderOffset(bytes, findings, 20, 'ofsRootDeltas', ofsRootDeltas),
    checkHeaderOffset(bytes, findings, 24, 'ofsBounds', ofsBounds),
  ].every(Boolean);
  if (!offsetsHold) return null;
  if (!checkFileSize(bytes, findings, needed, `for ${numFrames} frames of ${numBones} bones`)) return null;
  const animation = {
    numFrames,
    numBones,
    poses: bytes.float32Array(HEADER_SIZE, POSE_FLOATS * numBones * numFrames),
    rootDeltas: bytes.float32Array(ofsRootDeltas, 3 * numFrames),
    bounds: bytes.float32Array(ofsBounds, BOUNDS_FLOATS * numFrames),
  };
  if (numFrames === 0) findings.warning('no-frames', 8, 'numFrames', 0, 'the clip has no frame: there is no pose to place the character in');
  checkPoses(findings, animation);
  checkRootDeltas(findings, animation, ofsRootDeltas);
  checkBounds(findings, animation, ofsBounds);
  return animation;
}

function checkPoses(findings, { poses, numBones, numFrames }) {
  for (let record = 0; record < numBones * numFrames; ++record) {
    const values = poses.subarray(POSE_FLOATS * record, POSE_FLOATS * (record + 1));
    const at = HEADER_SIZE + 4 * POSE_FLOATS * record;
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

function checkRootDeltas(findings, { rootDeltas, numFrames }, ofsRootDeltas) {
  if (!rootDeltas.every(Number.isFinite)) {
    const index = rootDeltas.findIndex((value) => !Number.isFinite(value));
    findings.fault('non-finite', ofsRootDeltas + 4 * index, `frame ${Math.floor(index / 3)} root movement`, '', 'holds a value that is not a finite number');
    return;
  }
  if (numFrames > 0 && (rootDeltas[0] !== 0 || rootDeltas[1] !== 0 || rootDeltas[2] !== 0)) {
    findings.fault('root-delta', ofsRootDeltas, 'frame 0 root movement',
      `(${floatText(rootDeltas[0])}, ${floatText(rootDeltas[1])}, ${floatText(rootDeltas[2])})`,
      'the first frame has no previous frame to move from: expected (0, 0, 0)');
  }
}

// The box starts at the origin, so it always holds it; its radius is centre to max.
function checkBounds(findings, { bounds, numFrames }, ofsBounds) {
  for (let f = 0; f < numFrames; ++f) {
    const box = bounds.subarray(BOUNDS_FLOATS * f, BOUNDS_FLOATS * (f + 1));
    const at = ofsBounds + 4 * BOUNDS_FLOATS * f;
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
      findings.fault('bounds-box', at + 24, `frame ${f} radius`, floatText(box[6]),
        `expected ${floatText(Math.fround(radius))}, the distance from the box's centre to its corner`);
      return;
    }
  }
}

export function boxText(box) {
  const point = (a) => `(${floatText(box[a])}, ${floatText(box[a + 1])}, ${floatText(box[a + 2])})`;
  return `${point(0)} to ${point(3)}`;
}
