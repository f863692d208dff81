// Headless chromium for the browser tests: software WebGL, kept off the network, a fresh profile.
import { createRequire } from 'node:module';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

// CMake installs the packages in the build tree, apart from the sources; it names the folder.
const nodeModules = process.env.VIEWER_NODE_MODULES ?? path.resolve(import.meta.dirname, '..', 'node_modules');
const require = createRequire(path.join(nodeModules, 'noop.js'));
const puppeteer = require('puppeteer-core');

// extraArgs: more chromium switches, e.g. to take WebGL away.
export async function launchBrowser(extraArgs = []) {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'viewer-profile-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: [
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', `--user-data-dir=${profile}`, ...extraArgs,
    ],
  });
  return { browser, profile };
}

// Closes the browser, then removes its profile: only once the browser has exited is the
// folder no longer written to.
export async function closeBrowser({ browser, profile }) {
  await browser.close();
  rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
}

// Opens a page from disk and gathers what it writes to the console as errors. The test page is
// open once its scripting interface says it is ready; ready tells when another page is.
export async function openPage(browser, file, ready = () => window.quarnelViewer?.ready === true) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1200, height: 760 });
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(String(error)));
  // A page from disk must reach nothing else: every request that is not a file fails the test.
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url().startsWith('file:') || request.url().startsWith('data:')) return request.continue();
    errors.push(`request to ${request.url()}`);
    return request.abort();
  });
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  // Polled on a timer: a page that draws nothing after loading (a character at rest) may get no
  // animation frame for the default polling to run on.
  await page.waitForFunction(ready, { timeout: 20000, polling: 50 });
  return { page, errors };
}

// The canvas as it was last drawn, as PNG bytes.
export async function canvasImage(page) {
  const dataUrl = await page.evaluate(() => document.querySelector('#stage canvas').toDataURL('image/png'));
  return Buffer.from(dataUrl.split(',')[1], 'base64');
}

// How many canvas pixels inside rect (CSS pixels) differ from the background colour.
export async function pixelsOffBackground(page, rect) {
  return page.evaluate(({ left, top, right, bottom }) => {
    const canvas = document.querySelector('#stage canvas');
    const box = canvas.getBoundingClientRect();
    const scale = canvas.width / box.width;
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    const x0 = Math.max(0, Math.floor((left - box.left) * scale));
    const y0 = Math.max(0, Math.floor((top - box.top) * scale));
    const x1 = Math.min(canvas.width, Math.ceil((right - box.left) * scale));
    const y1 = Math.min(canvas.height, Math.ceil((bottom - box.top) * scale));
    if (x1 <= x0 || y1 <= y0) return 0;
    const pixels = context.getImageData(x0, y0, x1 - x0, y1 - y0).data;
    const background = context.getImageData(0, 0, 1, 1).data; // a corner shows the background
    let differing = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      const distance = Math.abs(pixels[i] - background[0]) + Math.abs(pixels[i + 1] - background[1]) + Math.abs(pixels[i + 2] - background[2]);
      if (distance > 24) ++differing;
    }
    return differing;
  }, rect);
}
