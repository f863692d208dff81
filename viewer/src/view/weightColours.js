// Colours for the mesh: one per surface, or a heat ramp of one bone's weight per vertex.

const SURFACE_PALETTE = [0xc8a27a, 0x7aa6c8, 0x9cc87a, 0xc87a9c, 0xc8c07a, 0x8f7ac8, 0x7ac8bd, 0xc8897a];

export function surfaceColour(surfaceIndex) {
  return SURFACE_PALETTE[surfaceIndex % SURFACE_PALETTE.length];
}

// Per vertex, the sum of its weights on bone (a bone may appear twice in a damaged file),
// painted from dark blue (0) through green to red (1 and above).
export function fillWeightColours(mesh, bone, colours) {
  const { firstWeight, numWeights, weightBone, weightValue } = mesh;
  for (let v = 0; v < numWeights.length; ++v) {
    let sum = 0;
    for (let w = firstWeight[v]; w < firstWeight[v] + numWeights[v]; ++w) {
      if (weightBone[w] === bone) sum += weightValue[w];
    }
    heat(Math.min(1, Math.max(0, sum)), colours, 3 * v);
  }
}

function heat(t, out, at) {
  if (t === 0) {
    out[at] = 0.12;
    out[at + 1] = 0.14;
    out[at + 2] = 0.35;
    return;
  }
  out[at] = Math.min(1, Math.max(0, 2 * t - 0.4));
  out[at + 1] = t < 0.5 ? 0.3 + 1.4 * t : 2 * (1 - t);
  out[at + 2] = Math.max(0, 0.8 - 1.6 * t);
}
