// What the readers and checks find wrong with the game files. A fault means the file breaks
// its format and cannot be trusted; a warning means it is valid but a person should know.
// Each finding has a stable kind so that scripts and tests can compare verdicts.

export const FAULT = 'fault';
export const WARNING = 'warning';

export class Findings {
  constructor() {
    this.list = [];
  }

  // Collects the findings of one file so that each call names only what differs.
  forFile(file) {
    const add = (severity) => (kind, offset, field, value, problem) =>
      this.list.push({ severity, kind, file, offset, field, value: value === undefined ? '' : String(value), problem });
    return {
      file,
      fault: add(FAULT),
      warning: add(WARNING),
      fileFault: (kind, problem) =>
        this.list.push({ severity: FAULT, kind, file, offset: null, field: '', value: '', problem }),
    };
  }

  get hasFaults() {
    return this.list.some((finding) => finding.severity === FAULT);
  }

  hasFaultsIn(file) {
    return this.list.some((finding) => finding.severity === FAULT && finding.file === file);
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
