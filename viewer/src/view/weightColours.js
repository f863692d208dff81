// Colours for the mesh: one per surface, or one bone's weight per vertex on three.js's own
// colour map, with its legend.
import { Lut } from 'three/addons/math/Lut.js';

const SURFACE_PALETTE = [0xc8a27a, 0x7aa6c8, 0x9cc87a, 0xc87a9c, 0xc8c07a, 0x8f7ac8, 0x7ac8bd, 0xc8897a];
export const WEIGHT_COLOUR_MAP = 'rainbow';

export function surfaceColour(surfaceIndex) {
  return SURFACE_PALETTE[surfaceIndex % SURFACE_PALETTE.length];
}

// The map from weight 0 to 1; shared by the mesh and the legend so the two cannot disagree.
export function weightLut() {
  const lut = new Lut(WEIGHT_COLOUR_MAP, 64);
  lut.setMin(0);
  lut.setMax(1);
  return lut;
}

// Per vertex, the sum of its weights on bone (a bone may appear twice in a damaged file),
// clamped to 0..1 and looked up in the map.
export function fillWeightColours(mesh, bone, colours, lut = weightLut()) {
  const { firstWeight, numWeights, weightBone, weightValue } = mesh;
  for (let v = 0; v < numWeights.length; ++v) {
    let sum = 0;
    for (let w = firstWeight[v]; w < firstWeight[v] + numWeights[v]; ++w) {
      if (weightBone[w] === bone) sum += weightValue[w];
    }
    lut.getColor(Math.min(1, Math.max(0, sum))).toArray(colours, 3 * v);
  }
}
