// Little-endian reads from the bytes of one file. Every reader checks a block's extent against
// the file size before it reads the block, so these getters never see an offset out of range.
import { SIGNATURE, HEADER_START } from './layout.js';

export class ByteView {
  constructor(bytes) {
    this.bytes = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
    this.view = new DataView(this.bytes.buffer, this.bytes.byteOffset, this.bytes.byteLength);
  }

  get size() {
    return this.bytes.byteLength;
  }

  uint32(offset) {
    return this.view.getUint32(offset, true);
  }

  int32(offset) {
    return this.view.getInt32(offset, true);
  }

  float32(offset) {
    return this.view.getFloat32(offset, true);
  }

  // Fills a Float32Array from count floats at offset; stored floats need not be 4-aligned.
  float32Array(offset, count) {
    const out = new Float32Array(count);
    for (let i = 0; i < count; ++i) out[i] = this.view.getFloat32(offset + 4 * i, true);
    return out;
  }
}

// The signature and version every game file starts with; file is the file's layout (its
// version and header size). Returns false (after recording the fault) when the file is too
// short for its header or they are wrong, so that the reader stops there.
export function checkHeaderStart(bytes, findings, { version: expectedVersion, headerSize }, fileKind) {
  if (bytes.size < headerSize) {
    findings.fault('file-size', 0, 'file size', bytes.size,
      `too short for the ${headerSize}-byte ${fileKind} header`);
    return false;
  }
  const signature = bytes.uint32(HEADER_START.signature);
  if (signature !== SIGNATURE) {
    findings.fault('signature', HEADER_START.signature, 'signature', hex(signature),
      `expected ${hex(SIGNATURE)}: this is not a ${fileKind} file`);
    return false;
  }
  const version = bytes.int32(HEADER_START.version);
  if (version !== expectedVersion) {
    findings.fault('version', HEADER_START.version, 'version', version, `expected ${expectedVersion}`);
    return false;
  }
  return true;
}

// A count from a header: never negative.
export function checkCount(bytes, findings, offset, field) {
  const count = bytes.int32(offset);
  if (count < 0) {
    findings.fault('count', offset, field, count, 'a count cannot be negative');
    return null;
  }
  return count;
}

// A header offset whose value follows from the counts.
export function checkHeaderOffset(bytes, findings, offset, field, expected) {
  const stored = bytes.int32(offset);
  if (stored !== expected) {
    findings.fault('header-offset', offset, field, stored, `expected ${expected}`);
    return false;
  }
  return true;
}

export function checkFileSize(bytes, findings, expected, what) {
  if (bytes.size !== expected) {
    findings.fault('file-size', 0, 'file size', bytes.size,
      `expected ${expected} bytes ${what}${bytes.size < expected ? ': the file is cut short' : ''}`);
    return false;
  }
  return true;
}

export function hex(value) {
  return '0x' + (value >>> 0).toString(16).toUpperCase().padStart(8, '0');
}
