// The readers and checks on hand-made files: what they read, and the finding each kind of
// damage gives. Runs in Node; the same modules run in the page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { readCharacter, clipNameOf } from '../src/Character.js';
import { LIGHTEST_WEIGHT } from '../src/format/readMesh.js';
import { checkTravelInPoses, ROOT_TRAVEL_THRESHOLD } from '../src/format/checkTravel.js';
import { describeFinding, Findings, FINDING_KINDS, KEPT_FINDINGS_PER_KIND } from '../src/format/Findings.js';
import { describePlacementSample, framesWithinBudget, placementStepsPerFrame } from '../src/checkModel.js';
import { parentFirstOrder, composeModelPoses, POSE_STRIDE } from '../src/skin/modelPoses.js';
import { placeVertices } from '../src/skin/placeVertices.js';
import { smallModelFiles, placed, characterFiles, turnedClipBytes, strangerClipBytes, bones, surfaces, frames } from './smallModel.mjs';
import { skeletonBytes, meshBytes, animationBytes, withInt32, withFloat32 } from './gameFileBytes.mjs';

const readGameModel = (files) => readCharacter(characterFiles(files));

function faults(model) {
  return model.findings.list.filter((finding) => finding.severity === 'fault');
}

// The page is built apart from the C++ code, so it keeps its own copy of the converter's figures.
test('the page judges weights and travel by the converter\'s own figures', () => {
  const figure = (header, name) => {
    const text = readFileSync(new URL(`../../common/${header}`, import.meta.url), 'utf8');
    const found = text.match(new RegExp(`constexpr float ${name} = ([0-9.]+)f;`));
    assert.ok(found, `${name} in common/${header}`);
    return Math.fround(Number(found[1]));
  };
  assert.equal(LIGHTEST_WEIGHT, figure('WeightThreshold.h', 'kWeightThreshold'));
  assert.equal(ROOT_TRAVEL_THRESHOLD, figure('RootTravelThreshold.h', 'kRootTravelThreshold'));
});

// A scene's armature stands still above the bone that walks: the warning names the topmost bone
// that travels, found in model space through its parent, not the bone without a parent.
test('travel in the poses is found in the topmost bone that travels', () => {
  const cases = [
    { what: 'the top bone walks', top: [6, 0, 0], child: [0, 0, 1], warned: 'bone 0 "armature"' },
    { what: 'the bone below a still top walks', top: [0, 0, 0], child: [6, 0, 1], warned: 'bone 1 "root"' },
    { what: 'the walk is shorter than quarnel takes out', top: [0, 0, 0], child: [3.9, 0, 1], warned: null },
  ];
  for (const { what, top, child, warned } of cases) {
    // Two frames of two bones: unturned, the first at rest, the second moved.
    const poses = new Float32Array([0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, ...top, 0, 0, 0, 1, ...child]);
    const animation = { numBones: 2, numFrames: 2, poses, rootDeltas: new Float32Array(6), blocks: { rootDeltas: 80 } };
    const said = [];
    const findings = { warning: (kind, offset, field, value, text) => said.push({ kind, text }) };
    checkTravelInPoses({ parents: [-1, 0], names: ['armature', 'root'] }, animation, findings);
    assert.equal(said.length, warned ? 1 : 0, what);
    if (warned) {
      assert.equal(said[0].kind, 'travel-in-poses', what);
      assert.ok(said[0].text.includes(`while ${warned}, the topmost bone that travels, moves 6 `), `${what}: ${said[0].text}`);
    }
  }
});

test('the example skeleton of the format page reads back', () => {
  const bytes = Uint8Array.from(Buffer.from(
    '121212120100000002000000' + 'ffffffff1c000000' + '0000000021000000' + '6869707300' + '7461675f6865616400', 'hex'));
  assert.equal(bytes.length, 42);
  const model = readGameModel({ mds: { name: 'a.mds', bytes } });
  assert.deepEqual(model.findings.list, []);
  assert.deepEqual(model.skeleton.names, ['hips', 'tag_head']);
  assert.deepEqual([...model.skeleton.parents], [-1, 0]);
});

test('a clean model reads without findings, with its counts', () => {
  const model = readGameModel(smallModelFiles());
  assert.deepEqual(model.findings.list.map(describeFinding), []);
  assert.deepEqual(model.counts, { bones: 2, surfaces: 1, vertices: 3, triangles: 1, weights: 4, clips: 1 });
  assert.equal(model.canPlace, true);
  assert.deepEqual(model.playable.map((clip) => [clip.name, clip.file, clip.animation.numFrames]), [['small', 'small.mda', 2]]);
});

test('a character plays every clip of its skeleton; a clip of another keeps out with its fault', () => {
  const { mds, mdm, mda } = smallModelFiles();
  const model = readCharacter({ mds, mdm, clips: [mda, { name: 'small_turned.mda', bytes: turnedClipBytes() },
    { name: 'small_stranger.mda', bytes: strangerClipBytes() }] });
  assert.deepEqual(model.playable.map((clip) => clip.name), ['small', 'turned']);
  assert.deepEqual(model.findings.list.map(describeFinding),
    ['small_stranger.mda: byte 12: numBones = 3: does not fit the skeleton small.mds, which has 2 bones']);
  assert.equal(model.canPlace, true);
});

test('a clip is named by its file name without the character\'s name', () => {
  const cases = [
    ['hero_run.mda', 'hero', 'run'], ['hero.mda', 'hero', 'hero'], ['hero_boss_run.mda', 'hero', 'boss_run'],
    ['heroic.mda', 'hero', 'heroic'], ['villain_run.mda', 'hero', 'villain_run'], ['hero_run.MDA', 'hero', 'run'],
    ['hero_run.mda', null, 'hero_run'], ['hero_.mda', 'hero', 'hero_'],
  ];
  for (const [file, character, name] of cases) assert.equal(clipNameOf(file, character), name, `${file} of ${character}`);
});

test('vertices are placed as worked out by hand in every frame', () => {
  const { skeleton, mesh, clips } = readGameModel(smallModelFiles());
  const { animation } = clips[0];
  const order = parentFirstOrder(skeleton.parents);
  const poses = new Float32Array(POSE_STRIDE * 2);
  const positions = new Float32Array(9);
  const normals = new Float32Array(9);
  placed.forEach((expected, frame) => {
    composeModelPoses(animation, skeleton.parents, order, frame, poses);
    placeVertices(mesh, poses, 2, positions, normals);
    expected.flat().forEach((value, i) => assert.ok(Math.abs(positions[i] - value) < 1e-6,
      `frame ${frame} value ${i}: ${positions[i]} is not ${value}`));
  });
  // Frame 1 turns the hips a quarter about Z: the first vertex's normal, +X in hips axes, points along +Y.
  assert.ok(Math.abs(normals[1] - 1) < 1e-6 && Math.abs(normals[0]) < 1e-6, `normal ${normals.slice(0, 3)}`);
});

test('parents are composed whatever the order of the bones', () => {
  // The child comes first in the file; its pose still builds on its parent's.
  const order = parentFirstOrder(Int32Array.from([2, -1, 1]));
  assert.deepEqual([...order], [1, 2, 0]);
});

// Each row damages one file of the clean model and names the finding that must come out.
const damaged = [
  ['mds', 'a wrong signature', (b) => withInt32(b, 0, 0x01020304), 'signature'],
  ['mds', 'a wrong version', (b) => withInt32(b, 4, 2), 'version'],
  ['mds', 'a negative bone count', (b) => withInt32(b, 8, -1), 'count'],
  ['mds', 'a name offset out of place', (b) => withInt32(b, 16, 99), 'name-offset'],
  ['mds', 'a parent past the last bone', (b) => withInt32(b, 12, 5), 'parent'],
  ['mds', 'two bones parent to each other', (b) => withInt32(b, 12, 1), 'parent-cycle'],
  ['mds', 'a bone table longer than the file', (b) => withInt32(b, 8, 100), 'file-size'],
  ['mdm', 'a wrong signature', (b) => withInt32(b, 0, 0), 'signature'],
  ['mdm', 'a header offset out of place', (b) => withInt32(b, 24, 60), 'header-offset'],
  ['mdm', 'a surface with more vertices than the header', (b) => withInt32(b, 40, 9), 'surface-layout'],
  ['mdm', 'a corner past its surface', (b) => withInt32(b, 56, 3), 'triangle-index'],
  ['mdm', 'a firstWeight out of step', (b) => withInt32(b, 68 + 28 + 24, 0), 'first-weight'],
  ['mdm', 'a weight on a bone the skeleton lacks', (b) => withInt32(b, 152, 2), 'weight-bone'],
  ['mdm', 'a weight that is not a number', (b) => withFloat32(b, 152 + 16, NaN), 'non-finite'],
  ['mdm', 'a weight lighter than the converter keeps', (b) => withFloat32(b, 212 + 16, 0.01), 'weight-value'],
  ['mdm', 'a weight heavier than the one before it', (b) => withFloat32(b, 212 + 16, 0.75), 'weight-order'],
  ['mdm', 'extra bytes at the end', (b) => Uint8Array.from([...b, 0]), 'file-size'],
  ['mda', 'a wrong version', (b) => withInt32(b, 4, 1), 'version'],
  ['mda', 'a header offset out of place', (b) => withInt32(b, 20, 0), 'header-offset'],
  ['mda', 'bounds that miss the origin', (b) => withFloat32(b, 28 + 112 + 24, 0.5), 'bounds-box'],
  ['mda', 'a pose that is not a number', (b) => withFloat32(b, 28 + 16, Infinity), 'non-finite'],
  ['mda', 'a first frame that moves the root', (b) => withFloat32(b, 28 + 112, 0.5), 'root-delta'],
  ['mda', 'a cut-short file', (b) => b.slice(0, b.length - 1), 'file-size'],
];

for (const [kind, damage, change, expectedKind] of damaged) {
  test(`.${kind} with ${damage} gives a "${expectedKind}" fault`, () => {
    const files = smallModelFiles();
    files[kind] = { ...files[kind], bytes: change(files[kind].bytes) };
    const found = faults(readGameModel(files));
    assert.ok(found.length > 0, 'no fault found');
    assert.equal(found[0].kind, expectedKind, found.map(describeFinding).join('\n'));
    assert.equal(found[0].file, `small.${kind}`);
  });
}

test('a bone count that differs between the skeleton and the animation is a fault', () => {
  const files = smallModelFiles();
  files.mds = { name: 'small.mds', bytes: skeletonBytes([{ name: 'hips', parent: -1 }]) };
  const found = faults(readGameModel(files));
  assert.deepEqual(found.map((f) => f.kind).sort(), ['bone-count', 'weight-bone']);
});

test('every cut-short copy of each file gives a fault and never throws', () => {
  const files = smallModelFiles();
  for (const kind of ['mds', 'mdm', 'mda']) {
    for (let length = 0; length < files[kind].bytes.length; ++length) {
      const cut = { ...files, [kind]: { name: `small.${kind}`, bytes: files[kind].bytes.slice(0, length) } };
      const found = faults(readGameModel(cut));
      assert.ok(found.length > 0, `.${kind} cut to ${length} bytes gives no fault`);
      assert.ok(found.every((f) => f.kind !== 'open'), `.${kind} cut to ${length}: ${found.map(describeFinding)}`);
    }
  }
});

// Warnings: the files are valid, but a person should know. Each row changes one file.
const warned = [
  ['mdm', 'a vertex whose normal is zero', (b) => withFloat32(b, 68 + 8, 0), [['small.mdm', 'zero-normal']]],
  ['mdm', 'weights that sum well below 1', (b) => withFloat32(b, 212 + 16, 0.3), [['small.mdm', 'weight-sum']]],
  ['mda', 'a rotation far from unit length', (b) => withFloat32(b, 28 + 12, 1.5), [['small.mda', 'quaternion-length']]],
  // What a conversion of a cut .skl wrote: valid files that hold nothing.
  ['mdm', 'no vertex at all', () => meshBytes([{ id: 0, vertices: [], triangles: [] }]), [['small.mdm', 'empty-mesh']]],
  ['mda', 'no frame at all', () => animationBytes([], 2), [['small.mda', 'no-frames']]],
  // Frame 0's box narrowed in x so the vertex at x = 1 stands outside: both bones hang from the hips.
  ['mda', 'bounds that miss a placed vertex', (b) => withFloat32(withFloat32(b, 164 + 12, 0.5), 164 + 24, Math.hypot(0.5, 2, 2) / 2),
    [['small.mda', 'bounds'], ['small.mds', 'orphan-pose']]],
];

for (const [kind, change, damage, expected] of warned) {
  test(`.${kind} with ${change} gives warnings ${expected.map((e) => e[1]).join(', ')}`, () => {
    const files = smallModelFiles();
    files[kind].bytes = damage(files[kind].bytes);
    const model = readGameModel(files);
    assert.equal(model.findings.hasFaults, false, model.findings.list.map(describeFinding).join('\n'));
    const warnings = model.findings.list.map((f) => [f.file, f.kind]).sort();
    assert.deepEqual(warnings, expected);
  });
}

test('a warning alone leaves the model drawable', () => {
  const files = smallModelFiles();
  files.mdm.bytes = withFloat32(files.mdm.bytes, 68 + 8, 0);
  const model = readGameModel(files);
  assert.equal(model.findings.list.length, 1);
  assert.equal(model.findings.hasFaults, false);
  assert.equal(model.canPlace, true);
});

// A seeded stream of damaged copies: whatever the bytes, the readers answer with findings and
// whatever they accept can be placed, without an exception.
test('randomly damaged files never make the readers or the placement throw', () => {
  let seed = 12345;
  const random = (below) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % below;
  };
  const clean = smallModelFiles();
  for (let round = 0; round < 3000; ++round) {
    const kind = ['mds', 'mdm', 'mda'][round % 3];
    const bytes = clean[kind].bytes.slice();
    for (let flips = 1 + random(4); flips > 0; --flips) bytes[random(bytes.length)] = random(256);
    const model = readGameModel({ ...clean, [kind]: { name: `small.${kind}`, bytes } });
    assert.ok(model.findings.list.every((f) => f.kind !== 'open'), model.findings.list.map(describeFinding).join('\n'));
    if (!model.canPlace || model.playable.length === 0) continue;
    const { skeleton, mesh } = model;
    const { animation } = model.playable[0];
    const poses = new Float32Array(POSE_STRIDE * skeleton.names.length);
    const positions = new Float32Array(3 * mesh.numVertices);
    for (let frame = 0; frame < animation.numFrames; ++frame) {
      composeModelPoses(animation, skeleton.parents, parentFirstOrder(skeleton.parents), frame, poses);
      placeVertices(mesh, poses, skeleton.names.length, positions, positions.slice());
    }
  }
});

// The kinds docs/inspect.md lists in its tables of faults and of warnings, as { kind: severity }.
function documentedKinds() {
  const page = readFileSync(new URL('../../docs/inspect.md', import.meta.url), 'utf8');
  const kinds = {};
  for (const [heading, severity] of [['### Faults', 'fault'], ['### Warnings', 'warning']]) {
    const section = page.slice(page.indexOf(heading)).split('\n\n').slice(1, 2)[0];
    for (const [, kind] of section.matchAll(/^\| `([a-z-]+)` \|/gm)) kinds[kind] = severity;
  }
  return kinds;
}

test('the page has the kinds of finding docs/inspect.md lists, no more, and refuses any other', () => {
  assert.deepEqual({ ...FINDING_KINDS }, documentedKinds());
  const file = new Findings().forFile('small.mdm');
  assert.throws(() => file.fault('read', 0, 'x', 1, 'a kind no one lists'), /kind read/);
  assert.throws(() => file.warning('file-size', 0, 'x', 1, 'a fault given as a warning'), /kind file-size/);
});

test('a file that could not be read is an "open" fault, and the others are still read', () => {
  const files = smallModelFiles();
  files.mdm = { name: 'small.mdm', error: 'NotReadableError' };
  const model = readGameModel(files);
  assert.deepEqual(model.findings.list.map(describeFinding), ['small.mdm: cannot read: NotReadableError']);
  assert.equal(model.findings.list[0].kind, 'open');
  assert.equal(model.mesh, null);
  assert.equal(model.skeleton.names.length, bones.length);
});

test('findings past a thousand of a kind are counted, not kept', () => {
  const findings = new Findings();
  const file = findings.forFile('many.mdm');
  for (let i = 0; i < KEPT_FINDINGS_PER_KIND + 250; ++i) file.fault('non-finite', 28 * i, `vertex ${i} normal`, 'NaN', 'not finite');
  findings.forFile('other.mda').warning('bounds', 28, 'frame 0 bounds', '', 'too small');
  assert.equal(findings.list.filter((f) => f.kind === 'non-finite').length, KEPT_FINDINGS_PER_KIND);
  assert.deepEqual([...findings.notKept], [['non-finite', 250]]);
  assert.equal(findings.list.at(-1).kind, 'bounds');
  assert.equal(findings.hasFaultsIn('many.mdm'), true);
  assert.equal(findings.hasFaultsIn('other.mda'), false);
});

// Two clips of forty frames of the small character, every stored box shrunk to the origin, so
// that every frame checked leaves its box.
function shrunkClips(count) {
  const zero = { min: [0, 0, 0], max: [0, 0, 0], radius: 0 };
  const bytes = animationBytes(Array.from({ length: count }, (_, f) => ({ ...frames[f % 2], rootDelta: [0, 0, 0], bounds: zero })));
  return {
    mds: { name: 'small.mds', bytes: skeletonBytes(bones) },
    mdm: { name: 'small.mdm', bytes: meshBytes(surfaces) },
    clips: [{ name: 'small.mda', bytes }, { name: 'small_run.mda', bytes }],
  };
}

test('the placement check past its budget checks an even sample of the clips\' frames and says so', () => {
  const files = shrunkClips(40);
  const whole = readCharacter(files);
  for (const clip of whole.clips) {
    assert.deepEqual(clip.placement, { frames: 40, framesChecked: 40 });
    assert.equal(describePlacementSample(clip.file, clip.placement), '');
  }
  const perFrame = placementStepsPerFrame(whole.skeleton, whole.mesh);
  for (const [budget, checked] of [[perFrame * 7, 7], [perFrame * 7 + perFrame / 2, 7], [perFrame / 2, 1]]) {
    const character = readCharacter(files, { placementBudget: budget });
    const [first, second] = character.clips;
    assert.equal(first.placement.framesChecked + second.placement.framesChecked, checked);
    // Taken one after the other, the clips' frames are sampled from 0 with gaps one apart at most.
    const sampled = framesWithinBudget(whole.skeleton, whole.mesh, [first.animation, second.animation], budget);
    const all = [...sampled[0], ...sampled[1].map((f) => f + 40)];
    assert.equal(all[0], 0);
    all.slice(1).forEach((frame, i) => assert.ok([11, 12].includes(frame - all[i]), `gap ${frame - all[i]}`));
    for (const clip of character.clips) {
      assert.ok(describePlacementSample(clip.file, clip.placement, budget)
        .startsWith(`${clip.file}: placement checked in ${clip.placement.framesChecked} of 40 frames`));
    }
    const warned = character.findings.list.filter((f) => f.kind === 'bounds').map((f) => f.file);
    assert.deepEqual(warned, character.clips.filter((clip) => clip.placement.framesChecked > 0).map((clip) => clip.file));
  }
});
