// Files reach the viewer three ways: the file picker, a drop on the page, or packed into the
// page itself by quarnel-view. Each gives { mds, mdm, clips }: mds and mdm { name, bytes } or
// absent, clips a list of { name, bytes } (with clip, the clip's name, when the packer gave it);
// a file that could not be read has error, the reason, instead of bytes.
import { fileKindOf } from '../Character.js';

// Reads the chosen or dropped files. Names that are none of the three kinds come back apart,
// so the page can say which ones it left alone.
export async function readChosenFiles(fileList) {
  const files = { clips: [] };
  const ignored = [];
  for (const file of fileList) {
    const kind = fileKindOf(file.name);
    if (!kind) {
      ignored.push(file.name);
      continue;
    }
    const entry = await readChosenFile(file);
    if (kind === 'mda') files.clips.push(entry);
    else files[kind] = entry;
  }
  files.clips.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  return { files, ignored };
}

// A file that went away or may not be read since it was chosen is named with the reason.
async function readChosenFile(file) {
  try {
    return { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
  } catch (error) {
    return { name: file.name, error: error.message };
  }
}

// The files quarnel-view packed into the page: a JSON object in a script element,
// { "name": NAME, "files": [{ "kind": "mds", "name": FILE, "bytes": BASE64 },
// { "kind": "mda", "name": FILE, "clip": CLIP, "bytes": BASE64 }, ...] }. Null when the page has none.
export function readEmbeddedFiles(document) {
  const element = document.getElementById('quarnel-files');
  if (!element) return null;
  const packed = JSON.parse(element.textContent);
  const files = { clips: [] };
  for (const { kind, name, clip, bytes } of packed.files) {
    const entry = { name, bytes: decodeBase64(bytes) };
    if (kind === 'mda') files.clips.push({ ...entry, clip });
    else files[kind] = entry;
  }
  return { name: packed.name, files };
}

function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
