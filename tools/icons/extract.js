#!/usr/bin/env node
// Writes the object icons the game's content names (content/icons.txt, one name a line, '#'
// starts a comment) as SVG files into the build tree, from the Fluent Emoji Flat icon set.
//
//   node extract.js <icons.txt> <out dir> <stamp file>
//
// Without the npm package the build stops with a message (the game would draw every icon as
// nothing). Files are rewritten only when their text changes.
'use strict';
const fs = require('fs');
const path = require('path');

const [listFile, outDir, stampFile] = process.argv.slice(2);
if (!listFile || !outDir || !stampFile) {
  console.error('usage: node extract.js <icons.txt> <out dir> <stamp file>');
  process.exit(2);
}

function loadIconSet() {
  try {
    const file = require.resolve('@iconify-json/fluent-emoji-flat/icons.json', {
      paths: [__dirname],
    });
    return JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (e) {
    return null;
  }
}

function readNames(file) {
  const names = [];
  for (const raw of fs.readFileSync(file, 'utf8').split(/\r?\n/)) {
    const name = raw.replace(/#.*/, '').trim();
    if (name && !names.includes(name)) names.push(name);
  }
  return names;
}

// An icon's data, following aliases (which may mirror their parent).
function resolve(set, name, depth = 0) {
  if (depth > 8) return null;
  const own = set.icons[name];
  if (own) return { ...own, hFlip: false, vFlip: false };
  const alias = set.aliases && set.aliases[name];
  if (!alias) return null;
  const parent = resolve(set, alias.parent, depth + 1);
  if (!parent) return null;
  return {
    ...parent,
    ...alias,
    body: parent.body,
    hFlip: parent.hFlip !== !!alias.hFlip,
    vFlip: parent.vFlip !== !!alias.vFlip,
  };
}

function toSvg(set, icon) {
  const left = icon.left ?? set.left ?? 0;
  const top = icon.top ?? set.top ?? 0;
  const width = icon.width ?? set.width ?? 32;
  const height = icon.height ?? set.height ?? 32;
  let body = icon.body;
  if (icon.hFlip || icon.vFlip) {
    const sx = icon.hFlip ? -1 : 1;
    const sy = icon.vFlip ? -1 : 1;
    const tx = icon.hFlip ? 2 * left + width : 0;
    const ty = icon.vFlip ? 2 * top + height : 0;
    body = `<g transform="translate(${tx} ${ty}) scale(${sx} ${sy})">${body}</g>`;
  }
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" ` +
    `viewBox="${left} ${top} ${width} ${height}">${body}</svg>\n`
  );
}

function writeIfChanged(file, text) {
  try {
    if (fs.readFileSync(file, 'utf8') === text) return;
  } catch (e) {
    // not there yet
  }
  fs.writeFileSync(file, text);
}

const set = loadIconSet();
if (!set) {
  console.error(
    'error: the npm package @iconify-json/fluent-emoji-flat is not installed: the object icons ' +
      'come from it. Run scripts/install-deps.sh (or npm install in tools/icons).'
  );
  process.exit(1);
}

const names = readNames(listFile);
fs.mkdirSync(outDir, { recursive: true });
const unknown = [];
for (const name of names) {
  const icon = resolve(set, name);
  if (!icon) {
    unknown.push(name);
    continue;
  }
  writeIfChanged(path.join(outDir, name + '.svg'), toSvg(set, icon));
}
// Icons no longer listed are removed, so a renamed icon cannot linger in the build.
for (const file of fs.readdirSync(outDir)) {
  if (file.endsWith('.svg') && !names.includes(file.slice(0, -4))) fs.unlinkSync(path.join(outDir, file));
}
if (unknown.length) {
  console.warn(`warning: ${listFile}: no such icon in Fluent Emoji Flat: ${unknown.join(', ')}`);
}
fs.writeFileSync(stampFile, `${names.length - unknown.length} icons\n`);
