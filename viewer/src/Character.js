// A character as the game sees it: one skeleton, one mesh and any number of clips, read and
// checked together.
import { Findings } from './format/Findings.js';
import { readSkeleton } from './format/readSkeleton.js';
import { readMesh } from './format/readMesh.js';
import { readAnimation } from './format/readAnimation.js';
import { checkBoneCounts, checkWeightBones, checkPlacement, framesWithinBudget, PLACEMENT_BUDGET } from './checkModel.js';
import { checkTravelInPoses } from './format/checkTravel.js';

// files: { mds, mdm, clips }: mds and mdm each absent or { name, bytes }; clips a list of
// { name, bytes, clip }, name the file's, clip the clip's (from the file name when absent). A file
// the browser could not read comes as { name, error } instead of bytes, and is a fault of kind
// "open", as quarnel-info has for a file it cannot read.
// Returns what could be read, the findings, the clips that can be played, and what can be shown.
// Each clip's placement says which of its frames the placement check covered (null when it
// was not checked); placementBudget: see checkPlacement.
export function readCharacter({ mds, mdm, clips = [] }, { placementBudget = PLACEMENT_BUDGET } = {}) {
  const findings = new Findings();
  const character = { files: { mds, mdm }, findings, skeleton: null, mesh: null, clips: [] };
  const skeletonFindings = mds && findings.forFile(mds.name);
  const meshFindings = mdm && findings.forFile(mdm.name);
  if (mds) character.skeleton = readGuarded(readSkeleton, mds, skeletonFindings);
  if (mdm) character.mesh = readGuarded(readMesh, mdm, meshFindings);
  const { skeleton, mesh } = character;
  const characterName = mds ? stemOf(mds.name) : null;
  const clipFindings = clips.map((file) => findings.forFile(file.name));
  clips.forEach((file, c) => {
    const animation = readGuarded(readAnimation, file, clipFindings[c]);
    const fits = Boolean(animation && skeleton && checkBoneCounts(skeleton, mds.name, animation, clipFindings[c]));
    // The poses are read as the skeleton's: both must be sound.
    if (fits && !findings.hasFaultsIn(mds.name) && !findings.hasFaultsIn(file.name)) checkTravelInPoses(skeleton, animation, clipFindings[c]);
    character.clips.push({ name: file.clip ?? clipNameOf(file.name, characterName), file: file.name, animation, fits, placement: null });
  });
  const weightsAgree = Boolean(skeleton && mesh && checkWeightBones(mesh, skeleton.names.length, meshFindings));
  // Placement is checked where the skeleton, the mesh and the clip are sound: a fault already
  // says what is wrong. One faulty clip leaves the others be.
  if (weightsAgree && !findings.hasFaultsIn(mds.name) && !findings.hasFaultsIn(mdm.name)) {
    const placed = character.clips.filter((clip) => clip.fits && !findings.hasFaultsIn(clip.file));
    const frames = framesWithinBudget(skeleton, mesh, placed.map((clip) => clip.animation), placementBudget);
    placed.forEach((clip, p) => {
      checkPlacement(skeleton, mesh, clip.animation, frames[p], skeletonFindings, clipFindings[character.clips.indexOf(clip)]);
      clip.placement = { frames: clip.animation.numFrames, framesChecked: frames[p].length };
    });
  }
  // A clip without frames has no pose to show; its warning says so.
  character.playable = character.clips.filter((clip) => clip.fits && clip.animation.numFrames > 0);
  character.canPlace = weightsAgree;
  character.counts = countsOf(character);
  return character;
}

// The readers check every extent before reading; a reader that throws all the same (out of
// memory) leaves its file unread, as one that cannot be opened: the last guard, never silence.
function readGuarded(reader, file, fileFindings) {
  if (file.error !== undefined) {
    fileFindings.fileFault('open', `cannot read: ${file.error}`);
    return null;
  }
  try {
    return reader(file.bytes, fileFindings);
  } catch (error) {
    fileFindings.fileFault('open', `cannot read: ${error.message}`);
    return null;
  }
}

function countsOf({ skeleton, mesh, clips }) {
  return {
    bones: skeleton ? skeleton.names.length : null,
    surfaces: mesh ? mesh.surfaces.length : null,
    vertices: mesh ? mesh.numVertices : null,
    triangles: mesh ? mesh.numTriangles : null,
    weights: mesh ? mesh.weightBone.length : null,
    clips: clips.length,
  };
}

// Which of the three kinds a file name is, by its extension, or null.
export function fileKindOf(name) {
  const match = /\.(mds|mdm|mda)$/i.exec(name);
  return match ? match[1].toLowerCase() : null;
}

function stemOf(fileName) {
  return fileName.replace(/\.(mds|mdm|mda)$/i, '');
}

// A clip's name: its file name without "CHARACTER_" and ".mda" (CHARACTER_run.mda is "run").
export function clipNameOf(fileName, characterName) {
  const stem = stemOf(fileName);
  const prefix = `${characterName}_`;
  return characterName && stem.length > prefix.length && stem.startsWith(prefix) ? stem.slice(prefix.length) : stem;
}
