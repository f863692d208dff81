// The shipped page starts the viewer alone; the scripting interface the browser tests drive is
// in the test page only.
//   VIEWER_PAGE       the shipped page
//   VIEWER_TEST_PAGE  the page the browser tests open
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';

// Names of the interface that minifying keeps (they are properties of an object).
const hooks = ['quarnelViewer', 'measurePlacement', 'boundsOnScreen', 'jointOnScreen'];

test('the shipped page holds no test hooks, the test page holds them all', async () => {
  const shipped = await readFile(process.env.VIEWER_PAGE, 'utf8');
  const testPage = await readFile(process.env.VIEWER_TEST_PAGE, 'utf8');
  for (const hook of hooks) {
    assert.ok(!shipped.includes(hook), `the shipped page holds ${hook}`);
    assert.ok(testPage.includes(hook), `the test page lacks ${hook}`);
  }
});
