// Files reach the viewer three ways: the file picker, a drop on the page, or packed into the
// page itself by quarnel-view. Each gives { mds, mdm, mda } entries of { name, bytes }.
import { fileKindOf } from '../GameModel.js';

// Reads the chosen or dropped files. Names that are none of the three kinds come back apart,
// so the page can say which ones it left alone.
export async function readChosenFiles(fileList) {
  const files = {};
  const ignored = [];
  for (const file of fileList) {
    const kind = fileKindOf(file.name);
    if (!kind) {
      ignored.push(file.name);
      continue;
    }
    files[kind] = { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
  }
  return { files, ignored };
}

// The files quarnel-view packed into the page: a JSON object in a script element,
// { "name": BASENAME, "files": { "mds": BASE64, ... } }. Returns null when the page has none.
export function readEmbeddedFiles(document) {
  const element = document.getElementById('quarnel-files');
  if (!element) return null;
  const packed = JSON.parse(element.textContent);
  const files = {};
  for (const [kind, base64] of Object.entries(packed.files)) {
    files[kind] = { name: `${packed.name}.${kind}`, bytes: decodeBase64(base64) };
  }
  return { name: packed.name, files };
}

function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
