// The viewer in a real browser: pages written by quarnel-view and the plain page, opened from
// disk. Set by CTest:
//   VIEWER_PAGE        the plain page (no files inside)
//   CHARACTER_PAGES    NAME=PAGE;NAME=PAGE, pages quarnel-view wrote
//   DAMAGED_PAGE       a page quarnel-view wrote for files whose .mda is cut short
//   SCREENSHOT_DIR     where the PNG screenshots go
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser, closeBrowser, openPage, canvasImage, pixelsOffBackground } from './browser.mjs';
import { smallModelFiles } from './smallModel.mjs';
import { largeModelFiles } from './largeModel.mjs';
import { withInt32 } from './gameFileBytes.mjs';

const viewerPage = process.env.VIEWER_PAGE;
const damagedPage = process.env.DAMAGED_PAGE;
const characterPages = (process.env.CHARACTER_PAGES ?? '').split(';').filter(Boolean).map((entry) => entry.split('='));
const screenshots = process.env.SCREENSHOT_DIR ?? path.join(os.tmpdir(), 'viewer-screenshots');
mkdirSync(screenshots, { recursive: true });
const scratch = mkdtempSync(path.join(os.tmpdir(), 'viewer-files-'));

let launched;
let browser;
before(async () => {
  launched = await launchBrowser();
  browser = launched.browser;
});
after(async () => {
  if (launched) await closeBrowser(launched);
  rmSync(scratch, { recursive: true, force: true });
});

// Writes files ({ kind: bytes }) under scratch and returns their paths.
function writeFiles(name, files) {
  return Object.entries(files).map(([kind, bytes]) => {
    const file = path.join(scratch, `${name}.${kind}`);
    writeFileSync(file, bytes);
    return file;
  });
}

// Hands files to the page with action and waits until the page has taken them.
async function arrive(page, action) {
  const before = await page.evaluate(() => window.quarnelViewer.arrivals());
  await action();
  await page.waitForFunction((count) => window.quarnelViewer.arrivals() > count, {}, before);
}

const pick = (page, files) => arrive(page, async () => (await page.$('#file-picker')).uploadFile(...files));

async function setChecked(page, id, checked) {
  await page.$eval(`#${id}`, (box, value) => {
    if (box.checked !== value) box.click();
  }, checked);
}

const summary = (page) => page.evaluate(() => window.quarnelViewer.summary());

test('pages written by quarnel-view open from disk and draw the character', { skip: characterPages.length === 0 }, async (t) => {
  for (const [name, file] of characterPages) {
    await t.test(name, async () => {
      const { page, errors } = await openPage(browser, file);
      const state = await summary(page);
      assert.deepEqual(state.findings, [], `${name} has findings`);
      assert.equal(state.drawn, true);
      assert.ok(state.counts.vertices > 0 && state.counts.frames > 0);
      await page.screenshot({ path: path.join(screenshots, `${name}.png`) });

      // With the ground hidden, only the character can differ from the background.
      await page.click('#play'); // pause
      await setChecked(page, 'show-ground', false);
      const frames = state.counts.frames;
      const images = [];
      for (const frame of [0, Math.floor(frames / 2)]) {
        await page.evaluate((f) => window.quarnelViewer.setFrame(f), frame);
        const rect = await page.evaluate(() => window.quarnelViewer.boundsOnScreen());
        const drawn = await pixelsOffBackground(page, rect);
        assert.ok(drawn > 200, `${name} frame ${frame}: only ${drawn} pixels drawn inside the bounds`);
        images.push(await canvasImage(page));
      }
      assert.notDeepEqual(images[0], images[1], `${name}: two frames look the same`);
      // The picture for a person: mid-walk, with the skeleton and the stored box.
      await setChecked(page, 'show-ground', true);
      await setChecked(page, 'show-skeleton', true);
      await setChecked(page, 'show-bounds', true);
      await page.screenshot({ path: path.join(screenshots, `${name}-skeleton.png`) });
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
});

test('a page written for a damaged file says so and names the fault', { skip: !damagedPage }, async () => {
  const { page, errors } = await openPage(browser, damagedPage);
  const state = await summary(page);
  assert.equal(state.drawn, false);
  assert.equal(state.message, 'These files have faults: the panel lists them.');
  assert.deepEqual(state.findings.map((f) => [f.file, f.kind]), [['damaged.mda', 'file-size']]);
  assert.match(await page.$eval('#findings .fault', (item) => item.textContent), /^damaged\.mda: byte 0: file size = 1000: expected \d+ bytes for 24 frames of 14 bones: the file is cut short$/);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the slider, the step buttons and play/pause change the frame', { skip: characterPages.length === 0 }, async () => {
  const { page, errors } = await openPage(browser, characterPages[0][1]);
  const frames = (await summary(page)).counts.frames;
  assert.equal((await summary(page)).playing, true, 'the character plays once loaded');
  await page.click('#play');
  assert.equal((await summary(page)).playing, false);
  const paused = (await summary(page)).frame;
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal((await summary(page)).frame, paused, 'the frame moved while paused');

  const target = Math.floor(frames / 3);
  await page.$eval('#frame-slider', (slider, value) => {
    slider.value = String(value);
    slider.dispatchEvent(new Event('input'));
  }, target);
  assert.equal((await summary(page)).frame, target);
  assert.equal(await page.$eval('#frame-number', (e) => e.textContent), `${target} / ${frames - 1}`);
  await page.click('#step-forward');
  assert.equal((await summary(page)).frame, target + 1);
  await page.click('#step-back');
  await page.click('#step-back');
  assert.equal((await summary(page)).frame, target - 1);

  await page.$eval('#rate', (rate) => { rate.value = '200'; rate.dispatchEvent(new Event('change')); });
  await page.click('#play');
  await page.waitForFunction((from) => window.quarnelViewer.summary().frame !== from, { timeout: 5000 }, target - 1);
  assert.deepEqual(errors, []);
  await page.close();
});

test('each display toggle and the weight colours change the picture', { skip: characterPages.length === 0 }, async () => {
  const { page, errors } = await openPage(browser, characterPages[0][1]);
  await page.click('#play');
  await page.evaluate(() => window.quarnelViewer.setFrame(1));
  const toggles = [
    ['show-skeleton', true], ['show-bounds', true], ['show-wireframe', true], ['show-root-motion', true], ['show-ground', false],
  ];
  for (const [id, value] of toggles) {
    const before = await canvasImage(page);
    await setChecked(page, id, value);
    assert.notDeepEqual(await canvasImage(page), before, `${id} changed nothing`);
    await setChecked(page, id, !value);
  }
  const before = await canvasImage(page);
  await page.select('#colour-mode', 'weight');
  await page.select('#bone-list', '0');
  const painted = await canvasImage(page);
  writeFileSync(path.join(screenshots, 'weights.png'), painted);
  assert.notDeepEqual(painted, before, 'the weight colours changed nothing');
  assert.deepEqual(errors, []);
  await page.close();
});

test('hovering a joint names its bone and clicking it paints its weights', { skip: characterPages.length === 0 }, async () => {
  const { page, errors } = await openPage(browser, characterPages[0][1]);
  await page.click('#play');
  await setChecked(page, 'show-skeleton', true);
  const names = await page.$$eval('#bone-list option', (options) => options.map((option) => option.textContent));
  const bone = names.length - 1; // a leaf: no other joint sits on it
  const joint = await page.evaluate((b) => window.quarnelViewer.jointOnScreen(b), bone);
  await page.mouse.move(joint.x, joint.y);
  assert.equal(await page.$eval('#tooltip', (tip) => (tip.hidden ? '' : tip.textContent)), names[bone].replace(/^\d+: /, ''));
  await page.mouse.click(joint.x, joint.y);
  assert.equal(await page.$eval('#colour-mode', (mode) => mode.value), 'weight');
  assert.equal(await page.$eval('#bone-list', (list) => list.value), String(bone));
  assert.deepEqual(errors, []);
  await page.close();
});

test('files from the picker and from a drop are shown, and damage gets a message', async (t) => {
  const { page, errors } = await openPage(browser, viewerPage);
  const small = Object.fromEntries(Object.entries(smallModelFiles()).map(([kind, file]) => [kind, file.bytes]));

  await t.test('picker, one file after the other', async () => {
    await pick(page, writeFiles('walk', { mds: small.mds }));
    let state = await summary(page);
    assert.equal(state.drawn, false);
    assert.match(state.message, /\.mdm and \.mda files/);
    await pick(page, writeFiles('walk', { mda: small.mda }));
    state = await summary(page);
    assert.equal(state.drawn, true, 'a skeleton and its animation are drawn without a mesh');
    assert.equal(await page.$eval('#show-skeleton', (box) => box.checked), true);
    assert.equal(state.message, '');
    assert.equal(await page.$eval('#findings .note', (note) => note.textContent), 'Add the .mdm file: the character is placed from all three.');
    await pick(page, writeFiles('walk', { mdm: small.mdm }));
    state = await summary(page);
    assert.deepEqual(state.findings, []);
    assert.equal(state.drawn, true);
    assert.equal(state.message, '');
  });

  // A damaged .mdm: the message names the trouble, the panel names the file and the field.
  await t.test('damaged file', async () => {
    await pick(page, writeFiles('broken', { mdm: withInt32(small.mdm, 56, 9) }));
    const state = await summary(page);
    assert.match(state.message, /faults/);
    assert.equal(await page.$eval('#message', (m) => m.classList.contains('error')), true);
    const fault = await page.$eval('#findings .fault', (item) => item.textContent);
    assert.match(fault, /^broken\.mdm: byte 56: triangle 0 of surface 0 corner 0 = 9: must be a vertex of its surface/);
    await page.screenshot({ path: path.join(screenshots, 'damaged.png') });
  });

  await t.test('drop', async () => {
    await arrive(page, () => page.evaluate((files) => {
      const transfer = new DataTransfer();
      for (const [name, bytes] of Object.entries(files)) transfer.items.add(new File([new Uint8Array(bytes)], name));
      document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
    }, { 'dropped.mds': [...small.mds], 'dropped.mdm': [...small.mdm], 'dropped.mda': [...small.mda], 'notes.txt': [1] }));
    assert.equal(await page.$eval('#file-names', (names) => names.textContent), 'dropped.mds, dropped.mdm, dropped.mda');
    assert.equal((await summary(page)).drawn, true);
  });

  await t.test('not a game file', async () => {
    await pick(page, writeFiles('picture', { png: Uint8Array.from([1, 2, 3]) }));
    assert.match(await page.$eval('#message', (m) => m.textContent), /None of picture\.png is a \.mds, \.mdm or \.mda file/);
  });
  assert.deepEqual(errors, []);
  await page.close();
});

test('without WebGL the page says why it shows nothing', { skip: characterPages.length === 0 }, async () => {
  const withoutWebGL = await launchBrowser(['--disable-3d-apis']);
  try {
    const page = await withoutWebGL.browser.newPage();
    await page.goto(pathToFileURL(characterPages[0][1]).href, { waitUntil: 'load' });
    const message = await page.$eval('#message', (m) => (m.hidden ? '' : m.textContent));
    assert.match(message, /^Something went wrong: the 3D view could not start \(.+\)\. Is WebGL turned on in this browser\?$/);
  } finally {
    await closeBrowser(withoutWebGL);
  }
});

// A figure, not a limit: the time to place every vertex of one frame in the page.
test('placement time of a 20,000-vertex, 100-bone character', async () => {
  const { page, errors } = await openPage(browser, viewerPage);
  await pick(page, writeFiles('large', largeModelFiles({ numBones: 100, numVertices: 20000, numFrames: 20 })));
  const state = await summary(page);
  assert.deepEqual(state.findings, []);
  assert.equal(state.counts.vertices, 20000);
  await page.evaluate(() => window.quarnelViewer.measurePlacement(50)); // warm-up, lets the engine compile
  const milliseconds = await page.evaluate(() => window.quarnelViewer.measurePlacement(500));
  // The machine's load goes with the figure: on a busy machine the page gets a share of a core.
  const load = os.loadavg()[0].toFixed(1);
  console.log(`placement: ${milliseconds.toFixed(3)} ms per frame for 20,000 vertices (80,000 weights) and 100 bones, ` +
    `positions and normals (load average ${load} on ${os.cpus().length} cores)`);
  assert.deepEqual(errors, []);
  await page.close();
});
