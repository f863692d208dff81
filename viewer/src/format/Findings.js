// What the readers and checks find wrong with the game files. A fault means the file breaks
// its format and cannot be trusted; a warning means it is valid but a person should know.
// Each finding has a stable kind so that scripts and tests can compare verdicts.

export const FAULT = 'fault';
export const WARNING = 'warning';

// Every kind of finding, and whether it is a fault or a warning: the same closed list as
// quarnel-info's (docs/inspect.md lists them), so that the two readers' verdicts can be held
// equal. A finding of any other kind is a mistake in the page, refused when it is added.
export const FINDING_KINDS = Object.freeze({
  'open': FAULT,
  'file-size': FAULT,
  'signature': FAULT,
  'version': FAULT,
  'count': FAULT,
  'header-offset': FAULT,
  'name-offset': FAULT,
  'surface-layout': FAULT,
  'first-weight': FAULT,
  'triangle-index': FAULT,
  'weight-bone': FAULT,
  'weight-value': FAULT,
  'weight-order': FAULT,
  'parent': FAULT,
  'parent-cycle': FAULT,
  'bone-count': FAULT,
  'non-finite': FAULT,
  'root-delta': FAULT,
  'bounds-box': FAULT,
  'quaternion-length': WARNING,
  'zero-normal': WARNING,
  'weight-sum': WARNING,
  'bounds': WARNING,
  'orphan-pose': WARNING,
  'empty-mesh': WARNING,
  'no-frames': WARNING,
  'travel-in-poses': WARNING,
});

// Past this many findings of one kind, further ones are counted, not kept: a damaged file can
// carry a finding per vertex or per frame, and the thousandth says what the millionth would.
export const KEPT_FINDINGS_PER_KIND = 1000;

// The first KEPT_FINDINGS_PER_KIND findings of each kind in list, in the order found, and how
// many more of each kind there were in notKept.
export class Findings {
  constructor() {
    this.list = [];
    this.notKept = new Map();
    this.keptOfKind = new Map();
    this.filesWithFaults = new Set();
  }

  add(finding) {
    if (FINDING_KINDS[finding.kind] !== finding.severity) {
      throw new TypeError(`no ${finding.severity} is of kind ${finding.kind}`);
    }
    if (finding.severity === FAULT) this.filesWithFaults.add(finding.file);
    const kept = this.keptOfKind.get(finding.kind) ?? 0;
    if (kept < KEPT_FINDINGS_PER_KIND) {
      this.keptOfKind.set(finding.kind, kept + 1);
      this.list.push(finding);
    } else {
      this.notKept.set(finding.kind, (this.notKept.get(finding.kind) ?? 0) + 1);
    }
  }

  // Collects the findings of one file so that each call names only what differs.
  forFile(file) {
    const add = (severity) => (kind, offset, field, value, problem) =>
      this.add({ severity, kind, file, offset, field, value: value === undefined ? '' : String(value), problem });
    return {
      file,
      fault: add(FAULT),
      warning: add(WARNING),
      fileFault: (kind, problem) =>
        this.add({ severity: FAULT, kind, file, offset: null, field: '', value: '', problem }),
    };
  }

  get hasFaults() {
    return this.filesWithFaults.size > 0;
  }

  // Counted ones included.
  hasFaultsIn(file) {
    return this.filesWithFaults.has(file);
  }
}

// "FILE: byte OFFSET: FIELD = VALUE: PROBLEM", the way a person reads it in the panel.
export function describeFinding(finding) {
  let text = finding.severity === WARNING ? 'warning: ' : '';
  text += finding.file;
  if (finding.offset !== null && finding.offset !== undefined) text += `: byte ${finding.offset}`;
  if (finding.field) {
    text += `: ${finding.field}`;
    if (finding.value !== '') text += ` = ${finding.value}`;
  }
  return `${text}: ${finding.problem}`;
}

// Floats as the messages show them: the shortest text that reads back as the same float.
export function floatText(value) {
  if (!Number.isFinite(value)) return String(value);
  for (let digits = 1; digits <= 9; ++digits) {
    const text = value.toPrecision(digits);
    if (Math.fround(Number(text)) === value) return String(Number(text));
  }
  return String(value);
}
