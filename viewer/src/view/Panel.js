// The side panel: which files are loaded, their counts, and every finding in words.
import { describeFinding, FAULT } from '../format/Findings.js';

const COUNT_LABELS = [
  ['bones', 'Bones'], ['surfaces', 'Surfaces'], ['vertices', 'Vertices'],
  ['triangles', 'Triangles'], ['weights', 'Weights'], ['frames', 'Frames'],
];

export class Panel {
  constructor(elements) {
    this.elements = elements; // { files, counts, findings, message }
  }

  showModel(model, notes) {
    const { files, counts, findings } = this.elements;
    files.textContent = ['mds', 'mdm', 'mda'].map((kind) => model.files[kind]?.name ?? `no .${kind}`).join(', ');
    counts.replaceChildren(...COUNT_LABELS.map(([key, label]) => {
      const row = document.createElement('tr');
      row.append(cell('th', label), cell('td', model.counts[key] === null ? '–' : model.counts[key].toLocaleString('en')));
      return row;
    }));
    const items = model.findings.list.map((finding) => {
      const item = document.createElement('li');
      item.className = finding.severity === FAULT ? 'fault' : 'warning';
      item.dataset.kind = finding.kind;
      item.textContent = describeFinding(finding);
      return item;
    });
    for (const note of notes) {
      const item = document.createElement('li');
      item.className = 'note';
      item.textContent = note;
      items.push(item);
    }
    if (model.findings.list.length === 0) {
      const item = document.createElement('li');
      item.className = 'clean';
      item.textContent = 'No faults or warnings found.';
      items.unshift(item);
    }
    findings.replaceChildren(...items);
  }

  // A message over the drawing: why nothing is shown, or what went wrong.
  showMessage(text, isError) {
    const { message } = this.elements;
    message.textContent = text;
    message.hidden = !text;
    message.classList.toggle('error', Boolean(isError));
  }
}

function cell(tag, text) {
  const element = document.createElement(tag);
  element.textContent = text;
  return element;
}
