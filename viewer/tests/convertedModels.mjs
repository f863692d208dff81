// The models the converter wrote for the tests, named by CTest in CONVERTED_MODELS as
// BASENAME;BASENAME.
import { readFileSync } from 'node:fs';

export const convertedModels = (process.env.CONVERTED_MODELS ?? '').split(';').filter(Boolean);

// The three files of baseName as { mds, mdm, mda } bytes.
export function readConvertedBytes(baseName) {
  return Object.fromEntries(['mds', 'mdm', 'mda'].map((kind) => [kind, new Uint8Array(readFileSync(`${baseName}.${kind}`))]));
}
