// The viewer page's reader of the game files under random inputs, in Node, as the C++ target
// game_files_fuzzer runs the inspector's. Inputs come from that target's corpus, in its layout:
//
//   uint32 skeleton size, uint32 mesh size, the .mds bytes, the .mdm bytes, the .mda bytes
//
// and are mutated (bits and bytes changed, counts and floats set to edge values, pieces cut,
// doubled or taken from another input). Each is read and checked as the page does, within the
// C++ target's placement budget, and every frame the check samples is posed and its vertices
// placed. A finding: an exception, a fault of kind "open" (every file is given as bytes and the
// readers check every extent before reading, so a file left unread is one whose reader threw),
// or an input that takes longer than the time limit. The input is saved to the output folder
// and the run fails.
//
//   node PageReaderFuzzer.mjs SECONDS OUTPUT_DIR CORPUS_DIR...
// FUZZ_SEED repeats a run; without it the seed is the time, and it is printed.
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { readCharacter } from '../viewer/src/Character.js';
import { describeFinding } from '../viewer/src/format/Findings.js';
import { describePlacementSample, framesWithinBudget } from '../viewer/src/checkModel.js';
import { parentFirstOrder, composeModelPoses, POSE_STRIDE } from '../viewer/src/skin/modelPoses.js';
import { placeVertices } from '../viewer/src/skin/placeVertices.js';

// The limits scripts/fuzz.sh gives every target, and the budget of GameFilesFuzzer.cpp.
const MAX_INPUT_BYTES = Number(process.env.MAX_INPUT_BYTES ?? 65536);
const INPUT_SECONDS = Number(process.env.INPUT_SECONDS ?? 5);
const PLACEMENT_BUDGET = 4000;

const [seconds, outputDir, ...corpusDirs] = process.argv.slice(2);
if (!seconds || !outputDir || corpusDirs.length === 0) {
  console.error('usage: node PageReaderFuzzer.mjs SECONDS OUTPUT_DIR CORPUS_DIR...');
  process.exit(2);
}

let seed = Number(process.env.FUZZ_SEED ?? Date.now() % 2147483647) || 1;
console.log(`page reader fuzzer: seed ${seed}`);
// A Park-Miller generator: the same seed gives the same run.
function below(limit) {
  seed = (seed * 48271) % 2147483647;
  return seed % limit;
}

function readCorpus() {
  const inputs = [];
  for (const dir of corpusDirs) {
    for (const name of readdirSync(dir)) inputs.push(new Uint8Array(readFileSync(path.join(dir, name))));
  }
  return inputs;
}

function takeSize(bytes, at) {
  let value = 0;
  for (let i = 0; i < 4 && at + i < bytes.length; ++i) value += bytes[at + i] * 2 ** (8 * i);
  return value;
}

// The three files of an input, each cut to what the input holds, as the C++ target cuts them.
function splitInput(bytes) {
  const skeletonSize = takeSize(bytes, 0);
  const meshSize = takeSize(bytes, 4);
  let at = Math.min(8, bytes.length);
  const take = (count) => {
    const piece = bytes.slice(at, Math.min(bytes.length, at + count));
    at += piece.length;
    return piece;
  };
  const mds = take(skeletonSize);
  const mdm = take(meshSize);
  const mda = take(bytes.length);
  return { mds: { name: 'f.mds', bytes: mds }, mdm: { name: 'f.mdm', bytes: mdm }, clips: [{ name: 'f.mda', bytes: mda }] };
}

const EDGE_INTS = [0, 1, 2, 3, -1, -2, 255, 256, 65535, 65536, 0x7fffffff, -0x80000000, 1 << 20, 1 << 30];
const EDGE_FLOATS = [0, -0, 1, -1, 0.5, 2, NaN, Infinity, -Infinity, 1e30, -1e30, 1e-40, 0.02, 0.0199];

const mutations = [
  (b) => { if (b.length) b[below(b.length)] ^= 1 << below(8); return b; },
  (b) => { if (b.length) b[below(b.length)] = below(256); return b; },
  (b) => {
    if (b.length < 4) return b;
    new DataView(b.buffer, b.byteOffset).setInt32(4 * below(b.length >> 2), EDGE_INTS[below(EDGE_INTS.length)], true);
    return b;
  },
  (b) => {
    if (b.length < 4) return b;
    new DataView(b.buffer, b.byteOffset).setFloat32(4 * below(b.length >> 2), EDGE_FLOATS[below(EDGE_FLOATS.length)], true);
    return b;
  },
  (b) => b.slice(0, below(b.length + 1)),
  (b) => {
    const from = below(b.length + 1);
    const to = from + below(b.length - from + 1);
    return concat(b.subarray(0, from), b.subarray(to));
  },
  (b) => {
    const from = below(b.length + 1);
    const piece = b.subarray(from, from + below(256));
    const at = below(b.length + 1);
    return concat(b.subarray(0, at), piece, b.subarray(at));
  },
  (b, corpus) => {
    const other = corpus[below(corpus.length)];
    const at = below(b.length + 1);
    return concat(b.subarray(0, at), other.subarray(below(other.length + 1)));
  },
];

function concat(...parts) {
  const out = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}

function mutate(input, corpus) {
  let bytes = input.slice();
  for (let count = 1 + below(8); count > 0; --count) bytes = mutations[below(mutations.length)](bytes, corpus);
  return bytes.length > MAX_INPUT_BYTES ? bytes.slice(0, MAX_INPUT_BYTES) : bytes;
}

// What the page does with an input: read, check, and pose and place the frames the check
// would sample, then say every finding.
function runOne(bytes) {
  const character = readCharacter(splitInput(bytes), { placementBudget: PLACEMENT_BUDGET });
  // Every file is given as bytes, so a file left unread is one whose reader threw.
  const unread = character.findings.list.find((finding) => finding.kind === 'open');
  if (unread) throw new Error(`a reader threw: ${describeFinding(unread)}`);
  const { skeleton, mesh } = character;
  for (const { animation } of character.canPlace ? character.playable : []) {
    const numBones = skeleton.names.length;
    const order = parentFirstOrder(skeleton.parents);
    const poses = new Float32Array(POSE_STRIDE * numBones);
    const positions = new Float32Array(3 * mesh.numVertices);
    const normals = new Float32Array(3 * mesh.numVertices);
    for (const frame of framesWithinBudget(skeleton, mesh, [animation], PLACEMENT_BUDGET)[0]) {
      composeModelPoses(animation, skeleton.parents, order, frame, poses);
      placeVertices(mesh, poses, numBones, positions, normals);
    }
  }
  character.findings.list.forEach(describeFinding);
  for (const clip of character.clips) {
    if (clip.placement) describePlacementSample(clip.file, clip.placement, PLACEMENT_BUDGET);
  }
}

function save(kind, bytes) {
  mkdirSync(outputDir, { recursive: true });
  const file = path.join(outputDir, `${kind}-${createHash('sha1').update(bytes).digest('hex')}`);
  writeFileSync(file, bytes);
  return file;
}

const corpus = readCorpus();
if (corpus.length === 0) {
  console.error('page reader fuzzer: the corpus is empty');
  process.exit(2);
}
const end = performance.now() + 1000 * Number(seconds);
let runs = 0;
while (performance.now() < end) {
  const bytes = runs < corpus.length ? corpus[runs] : mutate(corpus[below(corpus.length)], corpus);
  const start = performance.now();
  try {
    runOne(bytes);
  } catch (error) {
    console.error(`page reader fuzzer: ${error.stack ?? error}\ninput saved as ${save('crash', bytes)}`);
    process.exit(1);
  }
  const took = (performance.now() - start) / 1000;
  if (took > INPUT_SECONDS) {
    console.error(`page reader fuzzer: an input took ${took.toFixed(1)} s\ninput saved as ${save('timeout', bytes)}`);
    process.exit(1);
  }
  ++runs;
}
const rate = runs / Number(seconds);
console.log(`page reader fuzzer: ${runs} inputs in ${seconds} s, ${rate.toFixed(0)} a second, no finding`);
