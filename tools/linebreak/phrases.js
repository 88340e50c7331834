#!/usr/bin/env node
// Writes the Japanese phrase model of the npm package budoux (Apache-2.0) as a C++ table that
// the text layout compiles in, so lines break between phrases with no script at run time.
//
//   node phrases.js <out file>
//
// Without the package the build stops with a message. The file is rewritten only when its text
// changes, so an unchanged model rebuilds nothing.
'use strict';
const fs = require('fs');
const path = require('path');

const [outFile] = process.argv.slice(2);
if (!outFile) {
  console.error('usage: node phrases.js <out file>');
  process.exit(2);
}

function loadModel() {
  try {
    return require(require.resolve('budoux', { paths: [__dirname] })).jaModel;
  } catch (e) {
    return null;
  }
}

const model = loadModel();
if (!model) {
  console.error(
    'error: the npm package budoux is not installed: the Japanese line breaks come from its ' +
      'model. Run scripts/install-deps.sh (or npm install in tools/linebreak).'
  );
  process.exit(1);
}

// The feature groups in the order the C++ side numbers them.
const groups = ['UW1', 'UW2', 'UW3', 'UW4', 'UW5', 'UW6', 'BW1', 'BW2', 'BW3', 'TW1', 'TW2', 'TW3', 'TW4'];
const lines = [];
for (const [g, name] of groups.entries()) {
  const features = model[name] || {};
  for (const key of Object.keys(features).sort()) {
    const score = features[key];
    if (!Number.isInteger(score)) {
      console.error(`error: budoux model ${name}["${key}"] is not a whole number: ${score}`);
      process.exit(1);
    }
    lines.push(`{${g}, ${JSON.stringify(key)}, ${score}},`);
  }
}
const text =
  '// Generated at build time from the Japanese model of the npm package budoux (Apache-2.0).\n' +
  lines.join('\n') +
  '\n';
fs.mkdirSync(path.dirname(outFile), { recursive: true });
let old = null;
try {
  old = fs.readFileSync(outFile, 'utf8');
} catch (e) {
  // not there yet
}
if (old !== text) fs.writeFileSync(outFile, text);
