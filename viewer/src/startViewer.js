// Starting the viewer on the page: the 3D view, then the files packed into the page if any.
// The shipped page (main.js) and the test page (tests/testPage.js) both start it this way.
import { ViewerApp } from './view/ViewerApp.js';
import { readEmbeddedFiles } from './view/fileInput.js';

// Runs start once the page's elements are there.
export function whenPageLoaded(start) {
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
}

// The running viewer, or null when it could not start (the page then says why).
export function startViewer() {
  const message = document.getElementById('message');
  const showError = (text) => {
    message.textContent = `Something went wrong: ${text}`;
    message.classList.add('error');
    message.hidden = false;
  };
  window.addEventListener('error', (event) => showError(event.message));
  window.addEventListener('unhandledrejection', (event) => showError(String(event.reason?.message ?? event.reason)));

  let app;
  try {
    app = new ViewerApp(document);
  } catch (error) {
    // Without WebGL there is nothing to draw on; say so rather than leave a blank page.
    showError(`the 3D view could not start (${error.message}). Is WebGL turned on in this browser?`);
    return null;
  }
  try {
    const embedded = readEmbeddedFiles(document);
    if (embedded) {
      document.title = `${embedded.name} — character viewer`;
      app.load(embedded.files);
    }
  } catch (error) {
    app.panel.showMessage(`The files packed into this page could not be read: ${error.message}`, true);
  }
  return app;
}
