// Validates one glTF or GLB file and prints every issue the validator reports.
// Exits 1 when the report holds an error or the file cannot be read as glTF at all,
// so that a CTest run fails on it; warnings and infos are printed but pass.
//   node validate.js FILE.glb
'use strict';
const fs = require('fs');
const path = require('path');
const validator = require('gltf-validator');

const file = process.argv[2];
if (!file) {
  console.error('usage: node validate.js FILE.glb');
  process.exit(2);
}

const severityNames = ['error', 'warning', 'info', 'hint'];

validator.validateBytes(new Uint8Array(fs.readFileSync(file)), { uri: path.basename(file), maxIssues: 0 })
  .then((report) => {
    const issues = report.issues;
    console.log(`${file}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ` +
                `${issues.numInfos} infos, ${issues.numHints} hints`);
    for (const message of issues.messages) {
      console.log(`  ${severityNames[message.severity]} ${message.code} at ${message.pointer || '-'}: ${message.message}`);
    }
    process.exit(issues.numErrors > 0 ? 1 : 0);
  }, (failure) => {
    console.error(`${file}: not readable as glTF: ${failure}`);
    process.exit(1);
  });
