// The .mds skeleton file: bone count, a table of (parent, name offset), the names back to back.
import { ByteView, checkHeaderStart, checkCount } from './ByteView.js';
import { SKELETON, boneEntryAt } from './layout.js';

const textDecoder = new TextDecoder('utf-8', { fatal: false });

// Returns { names, parents } or null when the file cannot be read; faults go to findings.
export function readSkeleton(data, findings) {
  const bytes = new ByteView(data);
  if (!checkHeaderStart(bytes, findings, SKELETON, '.mds skeleton')) return null;
  const count = checkCount(bytes, findings, SKELETON.numBones, 'bone count');
  if (count === null) return null;
  const tableEnd = boneEntryAt(count);
  if (bytes.size < tableEnd) {
    findings.fault('file-size', 0, 'file size', bytes.size,
      `too short for the table of ${count} bones, which needs ${tableEnd} bytes`);
    return null;
  }
  const names = readNames(bytes, findings, count, tableEnd);
  if (!names) return null;
  const parents = new Int32Array(count);
  for (let k = 0; k < count; ++k) parents[k] = bytes.int32(boneEntryAt(k) + SKELETON.entry.parent);
  if (!checkParents(parents, names, findings)) return null;
  return { names, parents };
}

// Names follow each other, each closed by one zero byte; entry k must point at name k.
function readNames(bytes, findings, count, tableEnd) {
  const names = [];
  let expected = tableEnd;
  for (let k = 0; k < count; ++k) {
    const entry = boneEntryAt(k) + SKELETON.entry.nameOffset;
    const stored = bytes.uint32(entry);
    if (stored !== expected) {
      findings.fault('name-offset', entry, `bone ${k} name offset`, stored, `expected ${expected}, right after the previous name`);
      return null;
    }
    const end = bytes.bytes.indexOf(0, expected);
    if (end < 0) {
      findings.fault('file-size', expected, `bone ${k} name`, '', 'the name has no closing zero byte: the file is cut short');
      return null;
    }
    names.push(textDecoder.decode(bytes.bytes.subarray(expected, end)));
    expected = end + 1;
  }
  if (bytes.size !== expected) {
    findings.fault('file-size', 0, 'file size', bytes.size, `expected ${expected} bytes: there are bytes after the last name`);
    return null;
  }
  return names;
}

// A parent is -1 or another bone; following parents must end at a bone without one.
function checkParents(parents, names, findings) {
  const count = parents.length;
  for (let k = 0; k < count; ++k) {
    const parent = parents[k];
    if (parent < -1 || parent >= count) {
      findings.fault('parent', boneEntryAt(k) + SKELETON.entry.parent, `bone ${k} ("${names[k]}") parent`, parent,
        `neither -1 nor one of the ${count} bones`);
      return false;
    }
  }
  const state = new Uint8Array(count); // 0 unvisited, 1 on the current path, 2 reaches a root
  for (let k = 0; k < count; ++k) {
    const path = [];
    let bone = k;
    while (bone !== -1 && state[bone] === 0) {
      state[bone] = 1;
      path.push(bone);
      bone = parents[bone];
    }
    if (bone !== -1 && state[bone] === 1) {
      findings.fault('parent-cycle', boneEntryAt(bone) + SKELETON.entry.parent, `bone ${bone} ("${names[bone]}") parent`, parents[bone],
        `bone ${bone} is its own ancestor: its parents never end`);
      return false;
    }
    for (const visited of path) state[visited] = 2;
  }
  return true;
}
