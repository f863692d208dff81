// Bundles the viewer into one script and puts it into the page template, so the page is one
// file that opens from disk with no server. ENTRY is the script the page starts from: src/main.js
// for the shipped page, tests/testPage.js for the page the browser tests drive.
//   node build.mjs OUTPUT.html [NODE_MODULES_DIR [ENTRY]]
import { readFile, writeFile, rename } from 'node:fs/promises';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [output, nodeModulesArgument, entryArgument] = process.argv.slice(2);
if (!output) {
  console.error('usage: node build.mjs OUTPUT.html [NODE_MODULES_DIR [ENTRY]]');
  process.exit(2);
}
// The packages live where npm ci put them: in the build tree, apart from these sources.
const nodeModules = path.resolve(nodeModulesArgument ?? path.join(here, 'node_modules'));
const { build } = createRequire(path.join(nodeModules, 'noop.js'))('esbuild');

const result = await build({
  entryPoints: [path.resolve(entryArgument ?? path.join(here, 'src', 'main.js'))],
  bundle: true,
  write: false,
  format: 'iife',
  minify: true,
  target: 'es2020',
  legalComments: 'eof',
  nodePaths: [nodeModules],
  logLevel: 'warning',
});
const script = result.outputFiles[0].text;
// The script sits inside a script element: it must not close it, nor hold the marker that
// quarnel-view replaces with the packed files.
if (/<\/script/i.test(script) || script.includes('<!--quarnel-files-->')) {
  console.error('build.mjs: the bundled script holds text that would break the page');
  process.exit(1);
}
const template = await readFile(path.join(here, 'page.html'), 'utf8');
const page = template.replace('<!--viewer-script-->', () => `<script>${script}</script>`);
const temporary = `${output}.tmp`;
await writeFile(temporary, page);
await rename(temporary, output);
