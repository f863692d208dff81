// The viewer in a real browser: pages written by quarnel-view and the plain page, opened from
// disk. Set by CTest:
//   VIEWER_PAGE        the plain test page (no files inside)
//   SHIPPED_PAGE       the plain page as installed, without the tests' scripting interface
//   CHARACTER_PAGES    NAME=PAGE;NAME=PAGE, pages quarnel-view wrote; the first has two clips
//   STILL_PAGE         a page quarnel-view wrote for a character without clips
//   DAMAGED_PAGE       a page quarnel-view wrote for files whose .mda is cut short
//   SCREENSHOT_DIR     where the PNG screenshots go
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser, closeBrowser, openPage, canvasImage, pixelsOffBackground } from './browser.mjs';
import { smallModelFiles, turnedClipBytes, strangerClipBytes, bones as smallBones } from './smallModel.mjs';
import { largeModelFiles } from './largeModel.mjs';
import { withInt32, skeletonBytes, meshBytes } from './gameFileBytes.mjs';

const viewerPage = process.env.VIEWER_PAGE;
const shippedPage = process.env.SHIPPED_PAGE;
const damagedPage = process.env.DAMAGED_PAGE;
const stillPage = process.env.STILL_PAGE;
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

// Drops files ({ FILE: bytes }) on the page as a person drags them from a folder.
const drop = (page, files) => arrive(page, () => page.evaluate((named) => {
  const transfer = new DataTransfer();
  for (const [name, bytes] of Object.entries(named)) transfer.items.add(new File([new Uint8Array(bytes)], name));
  document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
}, Object.fromEntries(Object.entries(files).map(([name, bytes]) => [name, [...bytes]]))));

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
      assert.ok(state.counts.vertices > 0 && state.clips.length > 0 && state.clips[0].frames > 0);
      assert.equal(state.clip, state.clips[0].name);
      await page.screenshot({ path: path.join(screenshots, `${name}.png`) });

      // With the ground hidden, only the character can differ from the background; the longest
      // clip (a character may open on a one-frame bind pose) moves between its frames.
      await page.click('#play'); // pause
      await setChecked(page, 'show-ground', false);
      const longest = state.clips.reduce((a, b) => (b.frames > a.frames ? b : a));
      await page.evaluate((clip) => window.quarnelViewer.selectClip(clip), longest.name);
      const frames = longest.frames;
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

test('the shipped page starts its 3D view without errors', { skip: !shippedPage }, async () => {
  const { page, errors } = await openPage(browser, shippedPage, () => document.querySelector('#stage canvas') !== null);
  assert.equal(await page.evaluate(() => typeof window.quarnelViewer), 'undefined');
  assert.equal(await page.$eval('#message', (message) => message.textContent),
    'Open or drop the .mds and .mdm files of a character and its .mda clips.');
  assert.deepEqual(errors, []);
  await page.close();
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
  const frames = (await summary(page)).clips[0].frames;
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
  // Counted from 1 to the number of frames, with the time at the rate in the box.
  const rate = Number(await page.$eval('#rate', (box) => box.value));
  assert.equal(await page.$eval('#frame-number', (e) => e.textContent), `${target + 1} / ${frames}  ${(target / rate).toFixed(2)} s`);
  await page.click('#step-forward');
  assert.equal((await summary(page)).frame, target + 1);
  await page.click('#step-back');
  await page.click('#step-back');
  assert.equal((await summary(page)).frame, target - 1);

  await page.$eval('#rate', (rate) => { rate.value = '200'; rate.dispatchEvent(new Event('input')); });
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
  const legendShown = () => page.$eval('#weight-legend', (legend) => !legend.hidden && legend.getBoundingClientRect().height > 0);
  assert.equal(await legendShown(), false);
  await page.select('#colour-mode', 'weight');
  await page.select('#bone-list', '0');
  const painted = await canvasImage(page);
  assert.notDeepEqual(painted, before, 'the weight colours changed nothing');
  // The legend runs from 1 (red) at the top to 0 (blue) at the bottom.
  assert.equal(await legendShown(), true);
  assert.deepEqual(await page.$$eval('#weight-legend .legend-labels span', (labels) => labels.map((l) => l.textContent)), ['1', 'weight', '0']);
  // The gradient's stops, bottom (0) first.
  const stops = await page.$eval('#weight-legend .legend-bar', (bar) =>
    [...getComputedStyle(bar).backgroundImage.matchAll(/rgb\((\d+), (\d+), (\d+)\)/g)].map((m) => m.slice(1).map(Number)));
  const [bottom, top] = [stops[0], stops[stops.length - 1]];
  assert.ok(top[0] > 200 && top[2] < 50 && bottom[2] > 200 && bottom[0] < 50, `legend from ${top} to ${bottom}`);
  await page.screenshot({ path: path.join(screenshots, 'weights.png') });
  await page.select('#colour-mode', 'surface');
  assert.equal(await legendShown(), false);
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
    assert.equal(state.message, 'Add the .mdm file and a .mda clip: the character is placed from all three.');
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
    await drop(page, { 'dropped.mds': small.mds, 'dropped.mdm': small.mdm, 'dropped.mda': small.mda, 'notes.txt': [1] });
    assert.equal(await page.$eval('#file-names', (names) => names.textContent), 'dropped.mds, dropped.mdm, walk.mda, dropped.mda');
    assert.equal((await summary(page)).drawn, true);
  });

  // More clips join the list; one of another skeleton is named in the panel and left out.
  await t.test('dropping more clips', async () => {
    await drop(page, { 'dropped_turned.mda': turnedClipBytes(), 'dropped_stranger.mda': strangerClipBytes() });
    const state = await summary(page);
    assert.deepEqual(state.clips.map((clip) => clip.name), ['walk', 'dropped', 'turned']);
    assert.deepEqual(state.findings.map((f) => [f.file, f.kind]), [['dropped_stranger.mda', 'bone-count']]);
    assert.equal(state.message, '', 'the clips that fit still play');
    assert.equal(state.drawn, true);
    assert.equal(await page.$eval('#findings .fault', (item) => item.textContent),
      'dropped_stranger.mda: byte 12: numBones = 3: does not fit the skeleton dropped.mds, which has 2 bones');
    await page.screenshot({ path: path.join(screenshots, 'dropped-clips.png') });
  });

  await t.test('not a game file', async () => {
    await pick(page, writeFiles('picture', { png: Uint8Array.from([1, 2, 3]) }));
    assert.match(await page.$eval('#message', (m) => m.textContent), /None of picture\.png is a \.mds, \.mdm or \.mda file/);
  });
  assert.deepEqual(errors, []);
  await page.close();
});

test('the clip list switches clips', { skip: characterPages.length === 0 }, async () => {
  const { page, errors } = await openPage(browser, characterPages[0][1]);
  await page.click('#play'); // pause
  await setChecked(page, 'show-ground', false);
  const { clips } = await summary(page);
  assert.ok(clips.length >= 2, `${characterPages[0][0]} has ${clips.length} clip`);
  const listed = await page.$$eval('#clip-list button', (buttons) => buttons.map((b) => b.textContent));
  const rate = Number(await page.$eval('#rate', (box) => box.value));
  assert.deepEqual(listed, clips.map((clip) => `${clip.name}${clip.frames} frames, ${(clip.frames / rate).toFixed(2)} s`));
  const frame = Math.floor(Math.min(clips[0].frames, clips[1].frames) / 4);
  const images = [];
  for (const index of [0, 1]) {
    await page.click(`#clip-list button[data-clip="${index}"]`);
    const state = await summary(page);
    assert.equal(state.clip, clips[index].name);
    assert.equal(await page.$eval('#clip-list .current', (b) => b.dataset.clip), String(index));
    await page.evaluate((f) => window.quarnelViewer.setFrame(f), frame);
    images.push(await canvasImage(page));
    writeFileSync(path.join(screenshots, `clip-${index}.png`), images[index]);
  }
  assert.notDeepEqual(images[0], images[1], 'two clips look the same at one frame');
  assert.deepEqual(errors, []);
  await page.close();
});

test('speed and loop change where the clock takes the clip; the rate box refuses what is no rate', { skip: characterPages.length === 0 }, async () => {
  const { page, errors } = await openPage(browser, characterPages[0][1]);
  await page.click('#play'); // pause
  await page.evaluate(() => window.quarnelViewer.setFrame(0));
  const frames = (await summary(page)).clips[0].frames;
  const rate = Number(await page.$eval('#rate', (box) => box.value));
  // A quarter of a frame past frame k at 1x, so that no speed lands on a frame's edge.
  const k = Math.floor(frames / 3);
  const frameAt = async (speed, milliseconds = 1000 * (k + 0.25) / rate) => {
    await page.select('#speed', String(speed));
    return page.evaluate((ms) => window.quarnelViewer.frameAfter(ms), milliseconds);
  };
  assert.equal(await frameAt(1), k);
  assert.equal(await frameAt(0.5), Math.floor((k + 0.25) / 2));
  assert.equal(await frameAt(0.25), Math.floor((k + 0.25) / 4));
  assert.equal(await frameAt(2), 2 * k);
  const pastTheEnd = 1000 * (frames + 0.5) / rate;
  assert.equal(await frameAt(1, pastTheEnd), 0, 'a looping clip starts again');
  await setChecked(page, 'loop', false);
  assert.equal(await frameAt(1, pastTheEnd), null, 'a clip that does not loop ends');
  await setChecked(page, 'loop', true);

  const type = async (text) => {
    await page.$eval('#rate', (box, value) => { box.value = value; box.dispatchEvent(new Event('input')); }, text);
    return page.$eval('#rate-error', (e) => e.textContent);
  };
  for (const text of ['0', 'abc', '-5', '1,5', '']) {
    assert.equal(await type(text), text ? `"${text}" is not a rate: frames per second above 0` : 'the rate is empty: frames per second above 0');
    assert.equal(await page.$eval('#rate', (box) => box.classList.contains('invalid')), true);
    assert.equal(await frameAt(1), k, `the rate changed with "${text}"`);
  }
  await page.screenshot({ path: path.join(screenshots, 'rate-refused.png') });
  assert.equal(await type(String(2 * rate)), '');
  assert.equal(await frameAt(1), 2 * k, 'twice the rate, twice as far');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the frame button brings an orbited camera back', { skip: characterPages.length === 0 }, async () => {
  const { page, errors } = await openPage(browser, characterPages[0][1]);
  await page.click('#play');
  const framed = await page.evaluate(() => window.quarnelViewer.camera());
  const canvas = await (await page.$('#stage canvas')).boundingBox();
  await page.mouse.move(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2);
  await page.mouse.down();
  await page.mouse.move(canvas.x + canvas.width / 2 + 200, canvas.y + canvas.height / 2 + 60, { steps: 8 });
  await page.mouse.up();
  await page.mouse.wheel({ deltaY: 400 });
  const orbited = await page.evaluate(() => window.quarnelViewer.camera());
  const distance = (a, b) => Math.hypot(...a.map((value, i) => value - b[i]));
  assert.ok(distance(orbited.position, framed.position) > 1e-3, 'the drag did not move the camera');
  await page.click('#frame-character');
  const back = await page.evaluate(() => window.quarnelViewer.camera());
  assert.ok(distance(back.position, framed.position) < 1e-6 && distance(back.target, framed.target) < 1e-6,
    `camera at ${back.position}, framed at ${framed.position}`);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a character without clips is drawn at rest and says why', { skip: !stillPage }, async () => {
  const { page, errors } = await openPage(browser, stillPage);
  const state = await summary(page);
  assert.deepEqual(state.findings, []);
  assert.deepEqual(state.clips, []);
  assert.equal(state.clip, null);
  assert.equal(state.drawn, true);
  assert.equal(state.message, '');
  assert.match(await page.$eval('#findings .note', (note) => note.textContent), /^No clip to play: /);
  assert.equal(await page.$eval('#frame-number', (e) => e.textContent), 'at rest');
  assert.equal(await page.$eval('#play', (button) => button.disabled), true);
  await setChecked(page, 'show-ground', false);
  const canvas = await (await page.$('#stage canvas')).boundingBox();
  const drawn = await pixelsOffBackground(page, { left: canvas.x, top: canvas.y, right: canvas.x + canvas.width, bottom: canvas.y + canvas.height });
  assert.ok(drawn > 200, `only ${drawn} pixels drawn`);
  await setChecked(page, 'show-ground', true);
  await page.screenshot({ path: path.join(screenshots, 'still.png') });
  assert.deepEqual(errors, []);
  await page.close();
});

// Many findings of one kind are cut after 20 in the panel, as quarnel-info cuts them; long file
// names wrap rather than widen the panel.
test('the panel cuts a long run of one kind and never scrolls sideways', async () => {
  const { page, errors } = await openPage(browser, viewerPage);
  const flat = 25;
  const vertices = Array.from({ length: flat }, (_, v) => ({ normal: [0, 0, 0], weights: [{ bone: 0, offset: [v, 0, 0], weight: 1 }] }));
  const name = `a-character-whose-name-runs-on-and-on-${'and-on-'.repeat(12)}end`;
  await pick(page, writeFiles(name, {
    mds: skeletonBytes(smallBones), mdm: meshBytes([{ id: 0, vertices, triangles: [[0, 1, 2]] }]),
  }));
  const warnings = await page.$$eval('#findings .warning', (items) => items.map((item) => item.dataset.kind));
  assert.deepEqual(warnings, Array(20).fill('zero-normal'));
  assert.equal(await page.$eval('#findings .more', (item) => item.textContent), `... and ${flat - 20} more of kind zero-normal`);
  const panel = await page.$eval('aside', (aside) => ({ scroll: aside.scrollWidth, client: aside.clientWidth }));
  assert.ok(panel.scroll <= panel.client, `the panel is ${panel.scroll} pixels wide inside ${panel.client}`);
  await page.screenshot({ path: path.join(screenshots, 'long-names.png') });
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
