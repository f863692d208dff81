// One character as the game sees it: any of the three files, read and checked together.
import { Findings } from './format/Findings.js';
import { readSkeleton } from './format/readSkeleton.js';
import { readMesh } from './format/readMesh.js';
import { readAnimation } from './format/readAnimation.js';
import { checkBoneCounts, checkWeightBones, checkPlacement } from './format/checkModel.js';

export const FILE_KINDS = ['mds', 'mdm', 'mda'];
const READERS = { mds: readSkeleton, mdm: readMesh, mda: readAnimation };

// files: { mds, mdm, mda }, each absent or { name, bytes }. Returns what could be read, the
// findings, and which parts can be shown.
export function readGameModel(files) {
  const findings = new Findings();
  const model = { files, findings, skeleton: null, mesh: null, animation: null };
  const parts = { mds: 'skeleton', mdm: 'mesh', mda: 'animation' };
  const fileFindings = {};
  for (const kind of FILE_KINDS) {
    const file = files[kind];
    if (!file) continue;
    fileFindings[kind] = findings.forFile(file.name);
    try {
      model[parts[kind]] = READERS[kind](file.bytes, fileFindings[kind]);
    } catch (error) {
      // The readers check every extent before reading; this is the last guard, never silence.
      fileFindings[kind].fileFault('read', `could not be read: ${error.message}`);
    }
  }
  const { skeleton, mesh, animation } = model;
  const bonesAgree = skeleton && animation && checkBoneCounts(skeleton, animation, fileFindings.mda);
  const weightsAgree = skeleton && mesh && checkWeightBones(mesh, skeleton.names.length, fileFindings.mdm);
  // Placement is checked on sound files only: a fault already says what is wrong.
  if (bonesAgree && weightsAgree && !findings.hasFaults) checkPlacement(skeleton, mesh, animation, fileFindings.mds, fileFindings.mda);
  model.canPose = Boolean(bonesAgree);
  model.canPlace = Boolean(bonesAgree && mesh && weightsAgree);
  model.counts = countsOf(model);
  return model;
}

function countsOf({ skeleton, mesh, animation }) {
  return {
    bones: skeleton ? skeleton.names.length : animation ? animation.numBones : null,
    surfaces: mesh ? mesh.surfaces.length : null,
    vertices: mesh ? mesh.numVertices : null,
    triangles: mesh ? mesh.numTriangles : null,
    weights: mesh ? mesh.weightBone.length : null,
    frames: animation ? animation.numFrames : null,
  };
}

// Which of the three kinds a file name is, by its extension, or null.
export function fileKindOf(name) {
  const match = /\.(mds|mdm|mda)$/i.exec(name);
  return match ? match[1].toLowerCase() : null;
}
