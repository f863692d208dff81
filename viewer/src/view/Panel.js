// The side panel: which files are loaded, their counts, the clips, and every finding in words.
import { describeFinding, FAULT } from '../format/Findings.js';
import { describePlacementSample } from '../checkModel.js';

const COUNT_LABELS = [
  ['bones', 'Bones'], ['surfaces', 'Surfaces'], ['vertices', 'Vertices'],
  ['triangles', 'Triangles'], ['weights', 'Weights'], ['clips', 'Clips'],
];
// A damaged file can carry a finding per vertex; a person needs the first few of each kind.
export const MAX_FINDINGS_PER_KIND = 20;

export class Panel {
  constructor(elements) {
    this.elements = elements; // { files, counts, clips, findings, message }
  }

  showModel(model, notes, clip, rate) {
    const { files, counts, findings } = this.elements;
    const names = [model.files.mds?.name ?? 'no .mds', model.files.mdm?.name ?? 'no .mdm', ...model.clips.map((c) => c.file)];
    files.textContent = names.join(', ');
    counts.replaceChildren(...COUNT_LABELS.map(([key, label]) => {
      const row = document.createElement('tr');
      row.append(cell('th', label), cell('td', model.counts[key] === null ? '–' : model.counts[key].toLocaleString('en')));
      return row;
    }));
    this.showClips(model, clip, rate);
    const items = findingItems(model.findings);
    // As quarnel-info says it: which clips the placement check took a sample of.
    for (const clip of model.clips) {
      const sample = clip.placement ? describePlacementSample(clip.file, clip.placement) : '';
      if (sample) items.push(listItem('note', sample));
    }
    for (const note of notes) items.push(listItem('note', note));
    if (model.findings.list.length === 0) items.unshift(listItem('clean', 'No faults or warnings found.'));
    findings.replaceChildren(...items);
  }

  // One button per clip that can be played: its name, frames and length at rate; the clip
  // shown is marked.
  showClips(model, current, rate) {
    const buttons = model.playable.map((clip, index) => {
      const button = document.createElement('button');
      button.dataset.clip = String(index);
      button.classList.toggle('current', clip === current);
      button.setAttribute('aria-pressed', String(clip === current));
      const frames = clip.animation.numFrames;
      button.append(cell('span', clip.name), cell('small', `${frames} frame${frames === 1 ? '' : 's'}, ${(frames / rate).toFixed(2)} s`));
      const item = document.createElement('li');
      item.append(button);
      return item;
    });
    if (buttons.length === 0) buttons.push(listItem('none', 'No clip to play.'));
    this.elements.clips.replaceChildren(...buttons);
  }

  // A message over the drawing: why nothing is shown, or what went wrong.
  showMessage(text, isError) {
    const { message } = this.elements;
    message.textContent = text;
    message.hidden = !text;
    message.classList.toggle('error', Boolean(isError));
  }
}

// The first MAX_FINDINGS_PER_KIND of each kind in order, then one line per kind cut short
// (counting those the findings did not keep).
function findingItems(findings) {
  const shown = new Map();
  const items = [];
  for (const finding of findings.list) {
    const count = (shown.get(finding.kind) ?? 0) + 1;
    shown.set(finding.kind, count);
    if (count > MAX_FINDINGS_PER_KIND) continue;
    const item = listItem(finding.severity === FAULT ? 'fault' : 'warning', describeFinding(finding));
    item.dataset.kind = finding.kind;
    items.push(item);
  }
  for (const [kind, count] of findings.notKept) shown.set(kind, shown.get(kind) + count);
  for (const [kind, count] of [...shown].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))) {
    if (count > MAX_FINDINGS_PER_KIND) items.push(listItem('more', `... and ${count - MAX_FINDINGS_PER_KIND} more of kind ${kind}`));
  }
  return items;
}

function listItem(className, text) {
  const item = document.createElement('li');
  item.className = className;
  item.textContent = text;
  return item;
}

function cell(tag, text) {
  const element = document.createElement(tag);
  element.textContent = text;
  return element;
}
