// The viewer and quarnel-info --check read the files apart (JavaScript here, C++ there); on the
// same files they must find the same kinds of fault and warning in the same files. Each case
// damages one converted file in one way; the clean files come first.
//   CONVERTED_MODELS   BASENAME;BASENAME, models the converter wrote (the first one is damaged)
//   CHARACTERS         NAME;NAME, characters on disk with any number of clips
//   QUARNEL_INFO       the quarnel-info program
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { readCharacter } from '../src/Character.js';
import { FINDING_KINDS } from '../src/format/Findings.js';
import { withInt32, withFloat32, meshBytes, animationBytes } from './gameFileBytes.mjs';
import { strangerClipBytes, smallModelFiles, walkingClipBytes } from './smallModel.mjs';
import { convertedModels as models, readConvertedBytes as readBytes } from './convertedModels.mjs';

const quarnelInfo = process.env.QUARNEL_INFO;
const scratch = mkdtempSync(path.join(os.tmpdir(), 'viewer-verdicts-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

const int32 = (bytes, offset) => new DataView(bytes.buffer, bytes.byteOffset).getInt32(offset, true);
const float32 = (bytes, offset) => new DataView(bytes.buffer, bytes.byteOffset).getFloat32(offset, true);
// Where blocks start, from the headers of the files being damaged.
const mdmWeights = (mdm) => int32(mdm, 32);
const mdmTriangles = (mdm) => int32(mdm, 24);
const mdmVertices = (mdm) => int32(mdm, 28);
const mdaRootDeltas = (mda) => int32(mda, 20);
const mdaBounds = (mda) => int32(mda, 24);

// The first vertex with count weights, as { at, firstWeight } (at: where its record starts).
function vertexWithWeights(mdm, count) {
  for (let v = 0; v < int32(mdm, 16); ++v) {
    const at = mdmVertices(mdm) + 28 * v;
    if (int32(mdm, at + 20) === count) return { at, firstWeight: int32(mdm, at + 24) };
  }
  throw new Error(`no vertex of the converted mesh has ${count} weights`);
}
const weightAt = (mdm, w) => mdmWeights(mdm) + 20 * w + 16;

// Frame 0's box made half its size about the origin, radius and all: still a sound box, but
// the vertices at its edges are placed outside it.
function halvedBox(mda) {
  const at = mdaBounds(mda);
  const half = [0, 1, 2, 3, 4, 5].map((i) => Math.fround(float32(mda, at + 4 * i) / 2));
  const radius = Math.hypot(half[3] - half[0], half[4] - half[1], half[5] - half[2]) / 2;
  return [...half, radius].reduce((bytes, value, i) => withFloat32(bytes, at + 4 * i, value), mda);
}

// A file that cannot be read: a folder in its place for quarnel-info, the reason for the page.
const UNREADABLE = Symbol('unreadable');

// [what, file, change]
const damages = [
  ['a folder in place of the file', 'mdm', () => UNREADABLE],
  ['a bone name offset out of step', 'mds', (b) => withInt32(b, 16, int32(b, 16) + 1)],
  ['a negative surface count', 'mdm', (b) => withInt32(b, 8, -1)],
  ['a surface\'s vertices out of place', 'mdm', (b) => withInt32(b, 36 + 12, int32(b, 36 + 12) + 28)],
  ['a second weight heavier than the first', 'mdm', (b) => {
    const { firstWeight } = vertexWithWeights(b, 2);
    return withFloat32(b, weightAt(b, firstWeight + 1), float32(b, weightAt(b, firstWeight)) + 0.25);
  }],
  ['a lone weight of a half', 'mdm', (b) => withFloat32(b, weightAt(b, vertexWithWeights(b, 1).firstWeight), 0.5)],
  ['a box too small for the placed vertices', 'mda', halvedBox],
  ['a wrong signature', 'mds', (b) => withInt32(b, 0, 0)],
  ['a parent past the last bone', 'mds', (b) => withInt32(b, 12, 999)],
  ['a loop of parents', 'mds', (b) => withInt32(b, 12, 1)],
  ['a cut-short skeleton', 'mds', (b) => b.slice(0, b.length - 2)],
  ['a wrong version', 'mdm', (b) => withInt32(b, 4, 3)],
  ['a weight block offset out of place', 'mdm', (b) => withInt32(b, 32, mdmWeights(b) + 4)],
  ['a corner past its surface', 'mdm', (b) => withInt32(b, mdmTriangles(b), 99999)],
  ['a firstWeight out of step', 'mdm', (b) => withInt32(b, mdmVertices(b) + 28 + 24, 99)],
  ['a weight on a bone the skeleton lacks', 'mdm', (b) => withInt32(b, mdmWeights(b), 99)],
  ['a weight lighter than the converter keeps', 'mdm', (b) => withFloat32(b, mdmWeights(b) + 16, 0.01)],
  ['a zero normal', 'mdm', (b) => withFloat32(withFloat32(withFloat32(b, mdmVertices(b) + 8, 0), mdmVertices(b) + 12, 0), mdmVertices(b) + 16, 0)],
  ['a vertex count the file cannot hold', 'mdm', (b) => withInt32(b, 16, 1 << 30)],
  ['a cut-short mesh', 'mdm', (b) => b.slice(0, b.length - 1)],
  ['a bone count without room for it', 'mda', (b) => withInt32(b, 12, int32(b, 12) + 1)],
  ['a clip of another skeleton', 'mda', () => strangerClipBytes()],
  ['a pose that is not a number', 'mda', (b) => withFloat32(b, 28 + 16, NaN)],
  ['a first frame that moves the root', 'mda', (b) => withFloat32(b, mdaRootDeltas(b), 0.5)],
  ['a radius that does not fit its box', 'mda', (b) => withFloat32(b, mdaBounds(b) + 24, float32(b, mdaBounds(b) + 24) * 2)],
  ['a root rotation stretched', 'mda', (b) => withFloat32(b, 28 + 12, float32(b, 28 + 12) * 1.5)],
  ['no frame at all', 'mda', (b) => animationBytes([], int32(b, 12))],
  ['no vertex at all', 'mdm', () => meshBytes([{ id: 0, vertices: [], triangles: [] }])],
];

// The kinds found, as "file severity kind" lines, each once, sorted: counts may differ.
function verdict(findings) {
  return [...new Set(findings.map((f) => `${path.basename(f.file)} ${f.severity} ${f.kind}`))].sort();
}

// Every kind the page found in the cases below.
const kindsFound = new Set();

// bytes: { mds, mdm, mda } of the character name, and more clips as { CLIP: bytes }.
function viewerVerdict(name, { mds, mdm, mda }, moreClips = {}) {
  const file = (fileName, bytes) => (bytes === UNREADABLE ? { name: fileName, error: 'Is a directory' } : { name: fileName, bytes });
  const clips = [file(`${name}.mda`, mda), ...Object.entries(moreClips).map(([clip, b]) => file(`${name}_${clip}.mda`, b))];
  const findings = readCharacter({ mds: file(`${name}.mds`, mds), mdm: file(`${name}.mdm`, mdm), clips }).findings.list;
  for (const finding of findings) kindsFound.add(finding.kind);
  return verdict(findings);
}

function writeFileOrFolder(filePath, bytes) {
  if (bytes === UNREADABLE) mkdirSync(filePath);
  else writeFileSync(filePath, bytes);
}

function inspectorVerdict(name, bytes, moreClips = {}) {
  const folder = mkdtempSync(path.join(scratch, 'character-'));
  for (const [kind, b] of Object.entries(bytes)) writeFileOrFolder(path.join(folder, `${name}.${kind}`), b);
  for (const [clip, b] of Object.entries(moreClips)) writeFileOrFolder(path.join(folder, `${name}_${clip}.mda`), b);
  const run = spawnSync(quarnelInfo, ['--check', '--json', path.join(folder, name)], { encoding: 'utf8' });
  assert.ok(run.status === 0 || run.status === 1, `quarnel-info ended with ${run.status}: ${run.stderr}`);
  return verdict(JSON.parse(run.stdout).findings);
}

const skip = models.length === 0 || !quarnelInfo;
const characters = (process.env.CHARACTERS ?? '').split(';').filter(Boolean);

// quarnel-info finds a character's files; the page is given the same files and names the clips
// by its own rule. Both must find nothing, and name the same clips.
test('characters on disk: both readers find nothing and name the same clips', { skip: characters.length === 0 || !quarnelInfo }, () => {
  for (const name of characters) {
    const run = spawnSync(quarnelInfo, ['--json', name], { encoding: 'utf8' });
    assert.equal(run.status, 0, `${name}: ${run.stdout}`);
    const info = JSON.parse(run.stdout);
    assert.deepEqual(info.findings, [], name);
    const file = (filePath) => ({ name: path.basename(filePath), bytes: new Uint8Array(readFileSync(filePath)) });
    const character = readCharacter({
      mds: file(info.files.skeleton.path), mdm: file(info.files.mesh.path),
      clips: info.clips.map((clip) => file(clip.file.path)),
    });
    assert.deepEqual(character.findings.list, [], name);
    assert.deepEqual(character.clips.map((clip) => [clip.name, clip.animation.numFrames]),
      info.clips.map((clip) => [clip.name, clip.frames]), name);
  }
});

test('clean converted models: neither reader finds anything', { skip }, () => {
  for (const baseName of models) {
    const name = path.basename(baseName);
    const bytes = readBytes(baseName);
    assert.deepEqual(viewerVerdict(name, bytes), []);
    assert.deepEqual(inspectorVerdict(name, bytes), []);
  }
});

// A character with more clips: a sound one, one of another skeleton, one damaged. Each clip is
// checked on its own, so the sound clips' placement is still checked beside the faulty ones.
test('clips beside a character: both readers find the same kinds in the same clips', { skip }, () => {
  const clean = readBytes(models[0]);
  const moreClips = {
    again: clean.mda,
    stranger: strangerClipBytes(),
    cut: clean.mda.slice(0, clean.mda.length - 4),
    lifted: withFloat32(clean.mda, mdaBounds(clean.mda) + 8, float32(clean.mda, mdaBounds(clean.mda) + 8) + 1),
  };
  const name = path.basename(models[0]);
  const viewer = viewerVerdict(name, clean, moreClips);
  assert.deepEqual(viewer, [`${name}_cut.mda fault file-size`, `${name}_lifted.mda fault bounds-box`,
    `${name}_stranger.mda fault bone-count`].sort());
  assert.deepEqual(viewer, inspectorVerdict(name, clean, moreClips));
});

// Clips of a walk beside the small character, whose top bone carries the travel in its poses.
// From the converter's threshold on, a clip that stores no root movement is a walk whose root
// the converter did not recognise: both readers warn. A shorter walk, or one whose travel is
// stored as root movement too, is no sign of it.
test('a walk left in its poses: both readers warn travel-in-poses in the same clips', { skip: !quarnelInfo }, () => {
  const { mds, mdm, mda } = smallModelFiles();
  const bytes = { mds: mds.bytes, mdm: mdm.bytes, mda: mda.bytes };
  const moreClips = {
    far: walkingClipBytes(6),
    threshold: walkingClipBytes(4),
    near: walkingClipBytes(3.9),
    stored: walkingClipBytes(6, { storeRootMovement: true }),
  };
  const viewer = viewerVerdict('small', bytes, moreClips);
  assert.deepEqual(viewer, ['small_far.mda warning travel-in-poses', 'small_threshold.mda warning travel-in-poses']);
  assert.deepEqual(viewer, inspectorVerdict('small', bytes, moreClips));
});

test('damaged files: both readers find the same kinds in the same files', { skip }, async (t) => {
  const clean = readBytes(models[0]);
  for (const [what, kind, change] of damages) {
    await t.test(`${what} in the .${kind}`, () => {
      const bytes = { ...clean, [kind]: change(clean[kind]) };
      const name = `damaged-${kind}`;
      const viewer = viewerVerdict(name, bytes);
      assert.ok(viewer.length > 0, 'the damage went unnoticed');
      assert.deepEqual(viewer, inspectorVerdict(name, bytes));
    });
  }
});

// Run last: between them the cases above find every kind of finding there is, so that no kind
// goes untested.
test('between them the cases find every kind of finding', { skip }, () => {
  assert.deepEqual([...kindsFound].sort(), Object.keys(FINDING_KINDS).sort());
});
