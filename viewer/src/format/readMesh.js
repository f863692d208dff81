// The .mdm mesh file: header, surface table, triangles, vertices, weights, back to back.
// Vertices of all surfaces are kept in one list (surface after surface) and triangle corners
// are turned into indices into that list, ready for drawing.
import { ByteView, checkHeaderStart, checkCount, checkHeaderOffset, checkFileSize } from './ByteView.js';
import { floatText } from './Findings.js';
import { MESH, meshBlocks } from './layout.js';

const { surface: SURFACE, vertex: VERTEX, weight: WEIGHT } = MESH;
// The converter drops lighter weights; a lighter one (but the placeholder) was written by something else.
// The converter's figure (common/WeightThreshold.h); a test holds the two equal.
export const LIGHTEST_WEIGHT = Math.fround(0.02);
// Below this the game draws the vertex visibly toward the origin.
const LOW_WEIGHT_SUM = Math.fround(0.9);

export function readMesh(data, findings) {
  const bytes = new ByteView(data);
  if (!checkHeaderStart(bytes, findings, MESH, '.mdm mesh')) return null;
  const layout = readLayout(bytes, findings);
  if (!layout) return null;
  const surfaces = readSurfaces(bytes, findings, layout);
  if (!surfaces) return null;
  const vertices = readVertices(bytes, findings, layout);
  if (!vertices) return null;
  if (!checkFileSize(bytes, findings, layout.blocks.weights + MESH.weightSize * vertices.numWeightRecords,
    `for ${vertices.numWeightRecords} weight records`)) return null;
  const indices = readTriangles(bytes, findings, layout, surfaces);
  if (!indices) return null;
  const weights = readWeights(bytes, findings, layout, vertices);
  // A valid file, but a build that converted it wrote nothing a player can see.
  if (layout.numVertices === 0) findings.warning('empty-mesh', MESH.numVertices, 'numVertices', 0, 'the mesh has no vertex: there is nothing to draw');
  checkVertexValues(findings, layout, vertices, weights);
  const { numTriangles, numVertices, blocks } = layout;
  return { surfaces, indices, ...vertices, ...weights, numTriangles, numVertices, blocks };
}

// The counts, and where they put each block (the readers keep it, so that no check works it out again).
function readLayout(bytes, findings) {
  const numSurfaces = checkCount(bytes, findings, MESH.numSurfaces, 'numSurfaces');
  const numTriangles = checkCount(bytes, findings, MESH.numTriangles, 'numTriangles');
  const numVertices = checkCount(bytes, findings, MESH.numVertices, 'numVertices');
  if (numSurfaces === null || numTriangles === null || numVertices === null) return null;
  const blocks = meshBlocks(numSurfaces, numTriangles, numVertices);
  // Every wrong offset is named, and so is a file too short for the counts, before giving up.
  const offsetsHold = [
    checkHeaderOffset(bytes, findings, MESH.ofsSurfaces, 'ofsSurfaces', blocks.surfaces),
    checkHeaderOffset(bytes, findings, MESH.ofsTriangles, 'ofsTriangles', blocks.triangles),
    checkHeaderOffset(bytes, findings, MESH.ofsVertices, 'ofsVertices', blocks.vertices),
    checkHeaderOffset(bytes, findings, MESH.ofsWeights, 'ofsWeights', blocks.weights),
  ].every(Boolean);
  if (bytes.size < blocks.weights) {
    findings.fault('file-size', 0, 'file size', bytes.size,
      `expected at least ${blocks.weights} bytes for ${numSurfaces} surfaces, ${numTriangles} triangles and ${numVertices} vertices: the file is cut short`);
    return null;
  }
  if (!offsetsHold) return null;
  return { numSurfaces, numTriangles, numVertices, blocks };
}

// Surfaces share the triangle and vertex blocks in order: each starts where the one before ended.
function readSurfaces(bytes, findings, layout) {
  const surfaces = [];
  let firstVertex = 0;
  let firstTriangle = 0;
  for (let s = 0; s < layout.numSurfaces; ++s) {
    const at = layout.blocks.surfaces + MESH.surfaceSize * s;
    const surface = {
      id: bytes.int32(at + SURFACE.id),
      numVertices: bytes.int32(at + SURFACE.numVertices),
      numTriangles: bytes.int32(at + SURFACE.numTriangles),
      firstVertex,
      firstTriangle,
    };
    const fields = [
      [at + SURFACE.numVertices, 'numVertices', surface.numVertices, 0, layout.numVertices - firstVertex, 'from 0 to the vertices left over'],
      [at + SURFACE.numTriangles, 'numTriangles', surface.numTriangles, 0, layout.numTriangles - firstTriangle, 'from 0 to the triangles left over'],
      [at + SURFACE.ofsVertices, 'ofsVertices', bytes.int32(at + SURFACE.ofsVertices), layout.blocks.vertices + MESH.vertexSize * firstVertex, null, 'where the previous surface\'s vertices end'],
      [at + SURFACE.ofsTriangles, 'ofsTriangles', bytes.int32(at + SURFACE.ofsTriangles), layout.blocks.triangles + MESH.triangleSize * firstTriangle, null, 'where the previous surface\'s triangles end'],
    ];
    for (const [offset, field, value, low, high, where] of fields) {
      const bad = high === null ? value !== low : value < low || value > high;
      if (bad) {
        const expected = high === null ? `expected ${low}, ${where}` : `expected ${where} (${low} to ${high})`;
        findings.fault('surface-layout', offset, `surface ${s} ${field}`, value, expected);
        return null;
      }
    }
    firstVertex += surface.numVertices;
    firstTriangle += surface.numTriangles;
    surfaces.push(surface);
  }
  if (firstVertex !== layout.numVertices || firstTriangle !== layout.numTriangles) {
    findings.fault('surface-layout', MESH.numSurfaces, 'numSurfaces', layout.numSurfaces,
      `the surfaces hold ${firstVertex} vertices and ${firstTriangle} triangles, the header ${layout.numVertices} and ${layout.numTriangles}`);
    return null;
  }
  return surfaces;
}

// Corners index the surface's own vertices; stored order is kept, it is the front-facing order.
function readTriangles(bytes, findings, layout, surfaces) {
  const indices = new Uint32Array(3 * layout.numTriangles);
  for (const surface of surfaces) {
    for (let t = surface.firstTriangle; t < surface.firstTriangle + surface.numTriangles; ++t) {
      for (let c = 0; c < 3; ++c) {
        const at = layout.blocks.triangles + MESH.triangleSize * t + 4 * c;
        const corner = bytes.int32(at);
        if (corner < 0 || corner >= surface.numVertices) {
          findings.fault('triangle-index', at, `triangle ${t - surface.firstTriangle} of surface ${surfaces.indexOf(surface)} corner ${c}`,
            corner, `must be a vertex of its surface, 0 to ${surface.numVertices - 1}`);
          return null;
        }
        indices[3 * t + c] = surface.firstVertex + corner;
      }
    }
  }
  return indices;
}

function readVertices(bytes, findings, layout) {
  const count = layout.numVertices;
  const uvs = new Float32Array(2 * count);
  const normals = new Float32Array(3 * count);
  const firstWeight = new Int32Array(count);
  const numWeights = new Int32Array(count);
  let expectedFirst = 0;
  for (let v = 0; v < count; ++v) {
    const at = layout.blocks.vertices + MESH.vertexSize * v;
    uvs[2 * v] = bytes.float32(at + VERTEX.u);
    uvs[2 * v + 1] = bytes.float32(at + VERTEX.v);
    for (let a = 0; a < 3; ++a) normals[3 * v + a] = bytes.float32(at + VERTEX.normal + 4 * a);
    numWeights[v] = bytes.int32(at + VERTEX.numWeights);
    firstWeight[v] = bytes.int32(at + VERTEX.firstWeight);
    if (numWeights[v] < 0) {
      findings.fault('count', at + VERTEX.numWeights, `vertex ${v} numWeights`, numWeights[v], 'a count cannot be negative');
      return null;
    }
    if (firstWeight[v] !== expectedFirst) {
      findings.fault('first-weight', at + VERTEX.firstWeight, `vertex ${v} firstWeight`, firstWeight[v],
        `expected ${expectedFirst}, the weights of the vertices before it`);
      return null;
    }
    expectedFirst += numWeights[v];
  }
  return { uvs, normals, firstWeight, numWeights, numWeightRecords: expectedFirst };
}

function readWeights(bytes, findings, layout, vertices) {
  const count = vertices.numWeightRecords;
  const weightBone = new Int32Array(count);
  const weightOffset = new Float32Array(3 * count);
  const weightValue = new Float32Array(count);
  for (let w = 0; w < count; ++w) {
    const at = layout.blocks.weights + MESH.weightSize * w;
    weightBone[w] = bytes.int32(at + WEIGHT.bone);
    for (let a = 0; a < 3; ++a) weightOffset[3 * w + a] = bytes.float32(at + WEIGHT.offset + 4 * a);
    weightValue[w] = bytes.float32(at + WEIGHT.value);
  }
  return { weightBone, weightOffset, weightValue };
}

// Values a game would draw wrongly: numbers that are not numbers, weights out of order. Each
// place is reported; the panel shows the first few of each kind.
function checkVertexValues(findings, layout, vertices, weights) {
  const report = (severity, kind, offset, field, value, problem) => findings[severity](kind, offset, field, value, problem);
  for (let v = 0; v < vertices.numWeights.length; ++v) {
    const at = layout.blocks.vertices + MESH.vertexSize * v;
    const n = vertices.normals.subarray(3 * v, 3 * v + 3);
    const values = [vertices.uvs[2 * v], vertices.uvs[2 * v + 1], n[0], n[1], n[2]];
    if (!values.every(Number.isFinite)) {
      report('fault', 'non-finite', at, `vertex ${v} texture coordinates or normal`, '', 'holds a value that is not a finite number');
    } else if (n[0] === 0 && n[1] === 0 && n[2] === 0) {
      report('warning', 'zero-normal', at + VERTEX.normal, `vertex ${v} normal`, '0 0 0', 'no face around the vertex has an area; it cannot be lit');
    }
    checkVertexWeights(report, layout, vertices, weights, v);
  }
}

// A weight that names no bone is written as bone 0 with weight 0: it is neither light nor out of order.
function checkVertexWeights(report, layout, vertices, weights, v) {
  const first = vertices.firstWeight[v];
  let heavierBefore = null;
  let sum = 0;
  for (let w = first; w < first + vertices.numWeights[v]; ++w) {
    const at = layout.blocks.weights + MESH.weightSize * w;
    const value = weights.weightValue[w];
    const offset = weights.weightOffset.subarray(3 * w, 3 * w + 3);
    sum = Math.fround(sum + value);
    if (![value, offset[0], offset[1], offset[2]].every(Number.isFinite)) {
      report('fault', 'non-finite', at, `weight ${w} (vertex ${v})`, '', 'holds a value that is not a finite number');
      continue;
    }
    if (weights.weightBone[w] === 0 && value === 0) continue;
    if (value < LIGHTEST_WEIGHT) {
      report('fault', 'weight-value', at + WEIGHT.value, `weight ${w} (vertex ${v}) weight`, floatText(value), `below ${floatText(LIGHTEST_WEIGHT)}, the lightest weight kept`);
    } else if (heavierBefore !== null && value > heavierBefore) {
      report('fault', 'weight-order', at + WEIGHT.value, `weight ${w} (vertex ${v}) weight`, floatText(value),
        `heavier than the weight before it (${floatText(heavierBefore)}): weights come heaviest first`);
    }
    heavierBefore = value;
  }
  if (sum < LOW_WEIGHT_SUM) {
    report('warning', 'weight-sum', layout.blocks.vertices + MESH.vertexSize * v + VERTEX.numWeights, `vertex ${v} weight sum`, floatText(sum),
      `under ${floatText(LOW_WEIGHT_SUM)}: the game places the vertex nearer the origin than intended`);
  }
}
