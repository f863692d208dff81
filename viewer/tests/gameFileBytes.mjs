// Builds .mds, .mdm and .mda bytes from plain descriptions, for tests: small hand-made models,
// damaged copies, and a large model for the placement benchmark.

class ByteWriter {
  constructor() {
    this.parts = [];
    this.size = 0;
  }
  int32(...values) {
    for (const value of values) this.push(4, (view) => view.setInt32(0, value, true));
  }
  uint32(value) {
    this.push(4, (view) => view.setUint32(0, value, true));
  }
  float32(...values) {
    for (const value of values) this.push(4, (view) => view.setFloat32(0, value, true));
  }
  text(value) {
    const bytes = new TextEncoder().encode(value);
    this.push(bytes.length + 1, (view) => bytes.forEach((byte, i) => view.setUint8(i, byte)));
  }
  push(size, fill) {
    const part = new Uint8Array(size);
    fill(new DataView(part.buffer));
    this.parts.push(part);
    this.size += size;
  }
  bytes() {
    const out = new Uint8Array(this.size);
    let at = 0;
    for (const part of this.parts) {
      out.set(part, at);
      at += part.length;
    }
    return out;
  }
}

// bones: [{ name, parent }]
export function skeletonBytes(bones) {
  const out = new ByteWriter();
  out.uint32(0x12121212);
  out.int32(1, bones.length);
  let nameAt = 12 + 8 * bones.length;
  for (const bone of bones) {
    out.int32(bone.parent);
    out.uint32(nameAt);
    nameAt += new TextEncoder().encode(bone.name).length + 1;
  }
  for (const bone of bones) out.text(bone.name);
  return out.bytes();
}

// surfaces: [{ id, vertices: [{ u, v, normal, weights: [{ bone, offset, weight }] }], triangles: [[a, b, c]] }]
export function meshBytes(surfaces) {
  const numTriangles = surfaces.reduce((sum, s) => sum + s.triangles.length, 0);
  const numVertices = surfaces.reduce((sum, s) => sum + s.vertices.length, 0);
  const ofsTriangles = 36 + 20 * surfaces.length;
  const ofsVertices = ofsTriangles + 12 * numTriangles;
  const ofsWeights = ofsVertices + 28 * numVertices;
  const out = new ByteWriter();
  out.uint32(0x12121212);
  out.int32(2, surfaces.length, numTriangles, numVertices, 36, ofsTriangles, ofsVertices, ofsWeights);
  let vertexAt = ofsVertices;
  let triangleAt = ofsTriangles;
  for (const surface of surfaces) {
    out.int32(surface.id, surface.vertices.length, surface.triangles.length, vertexAt, triangleAt);
    vertexAt += 28 * surface.vertices.length;
    triangleAt += 12 * surface.triangles.length;
  }
  for (const surface of surfaces) for (const triangle of surface.triangles) out.int32(...triangle);
  let firstWeight = 0;
  for (const surface of surfaces) {
    for (const vertex of surface.vertices) {
      out.float32(vertex.u ?? 0, vertex.v ?? 0, ...(vertex.normal ?? [0, 0, 1]));
      out.int32(vertex.weights.length, firstWeight);
      firstWeight += vertex.weights.length;
    }
  }
  for (const surface of surfaces) {
    for (const vertex of surface.vertices) {
      for (const weight of vertex.weights) {
        out.int32(weight.bone);
        out.float32(...weight.offset, weight.weight);
      }
    }
  }
  return out.bytes();
}

// frames: [{ poses: [{ rotation: [x, y, z, w], position: [x, y, z] }], rootDelta, bounds: { min, max, radius } }]
export function animationBytes(frames, numBones = frames[0]?.poses.length ?? 0) {
  const out = new ByteWriter();
  const ofsRootDeltas = 28 + 28 * numBones * frames.length;
  out.uint32(0x12121212);
  out.int32(2, frames.length, numBones, 28, ofsRootDeltas, ofsRootDeltas + 12 * frames.length);
  for (const frame of frames) for (const pose of frame.poses) out.float32(...pose.rotation, ...pose.position);
  for (const frame of frames) out.float32(...(frame.rootDelta ?? [0, 0, 0]));
  for (const frame of frames) {
    const { min, max } = frame.bounds;
    out.float32(...min, ...max, frame.bounds.radius ?? radiusOf(min, max));
  }
  return out.bytes();
}

export function radiusOf(min, max) {
  return Math.hypot(max[0] - min[0], max[1] - min[1], max[2] - min[2]) / 2;
}

// The box a converter would store: the given points and the origin.
export function boundsOf(points) {
  const min = [0, 0, 0];
  const max = [0, 0, 0];
  for (const point of points) {
    for (let a = 0; a < 3; ++a) {
      min[a] = Math.min(min[a], point[a]);
      max[a] = Math.max(max[a], point[a]);
    }
  }
  return { min, max };
}

// A copy of bytes with a little-endian int32 or float32 replaced at offset.
export function withInt32(bytes, offset, value) {
  const copy = bytes.slice();
  new DataView(copy.buffer).setInt32(offset, value, true);
  return copy;
}

export function withFloat32(bytes, offset, value) {
  const copy = bytes.slice();
  new DataView(copy.buffer).setFloat32(offset, value, true);
  return copy;
}
