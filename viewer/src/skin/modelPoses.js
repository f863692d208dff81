// Bone poses in model space, composed from the parent-relative records of one .mda frame.
//
// A pose is 12 floats: the bone's X, Y and Z axes in model space (as rows), then its position.
// A record's quaternion turns the parent's axes into the bone's: the rows of its matrix are the
// bone's axes in the parent's axes, so a bone whose X axis points along +Y and whose Y axis
// points along -X reads (0, 0, -0.7071068, 0.7071068). The record's position is in the parent's
// axes. The quaternion is used as stored, not renormalised, as the game uses it.
import { POSE_FLOATS, POSE_POSITION_FLOAT } from '../format/layout.js';

export const POSE_STRIDE = 12;

// Parents before children, so that one pass composes every pose. The skeleton reader has
// already refused loops and out-of-range parents.
export function parentFirstOrder(parents) {
  const order = new Int32Array(parents.length);
  const placed = new Uint8Array(parents.length);
  let next = 0;
  const place = (bone) => {
    const chain = [];
    for (let b = bone; b !== -1 && !placed[b]; b = parents[b]) chain.push(b);
    for (let i = chain.length - 1; i >= 0; --i) {
      placed[chain[i]] = 1;
      order[next++] = chain[i];
    }
  };
  for (let bone = 0; bone < parents.length; ++bone) place(bone);
  return order;
}

// The rows of a quaternion's rotation matrix; m[r][c] at out[base + 3r + c].
export function quaternionRows(x, y, z, w, out, base) {
  out[base] = 1 - 2 * (y * y + z * z);
  out[base + 1] = 2 * (x * y - z * w);
  out[base + 2] = 2 * (x * z + y * w);
  out[base + 3] = 2 * (x * y + z * w);
  out[base + 4] = 1 - 2 * (x * x + z * z);
  out[base + 5] = 2 * (y * z - x * w);
  out[base + 6] = 2 * (x * z - y * w);
  out[base + 7] = 2 * (y * z + x * w);
  out[base + 8] = 1 - 2 * (x * x + y * y);
}

// Fills out (POSE_STRIDE floats per bone) with every bone's model-space pose in frame.
export function composeModelPoses(animation, parents, order, frame, out) {
  const records = animation.poses;
  const first = POSE_FLOATS * animation.numBones * frame;
  const local = new Float64Array(9);
  for (let i = 0; i < order.length; ++i) {
    const bone = order[i];
    const r = first + POSE_FLOATS * bone;
    const position = r + POSE_POSITION_FLOAT;
    const o = POSE_STRIDE * bone;
    const parent = parents[bone];
    if (parent === -1) {
      quaternionRows(records[r], records[r + 1], records[r + 2], records[r + 3], out, o);
      out[o + 9] = records[position];
      out[o + 10] = records[position + 1];
      out[o + 11] = records[position + 2];
      continue;
    }
    quaternionRows(records[r], records[r + 1], records[r + 2], records[r + 3], local, 0);
    const p = POSE_STRIDE * parent;
    // Row k of the bone's axes is its local row k (in parent axes) taken through the parent's axes.
    for (let row = 0; row < 3; ++row) {
      const l0 = local[3 * row];
      const l1 = local[3 * row + 1];
      const l2 = local[3 * row + 2];
      for (let c = 0; c < 3; ++c) {
        out[o + 3 * row + c] = l0 * out[p + c] + l1 * out[p + 3 + c] + l2 * out[p + 6 + c];
      }
    }
    const x = records[position];
    const y = records[position + 1];
    const z = records[position + 2];
    for (let c = 0; c < 3; ++c) {
      out[o + 9 + c] = out[p + 9 + c] + x * out[p + c] + y * out[p + 3 + c] + z * out[p + 6 + c];
    }
  }
  return out;
}
