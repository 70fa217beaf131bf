// Drafts the reading and traditional-form tables of the name lists (data/names/readings/).
// Authoring time only: the program and the build never run it. It needs two packages of the npm
// registry installed outside the repository:
//
//   npm install --prefix /some/dir pinyin-pro@3 opencc-js@1
//   LTN_DRAFT_MODULES=/some/dir/node_modules node tools/readings_draft.mjs
//
// It writes 汉字表.txt (every GBK Chinese character with a common reading and its traditional
// form, from the two packages as they are) and one file per given-name list, drafted in context
// and then corrected by the decisions of review.txt, which a person made by reading every entry
// that holds a character with more than one reading or more than one traditional counterpart.
// The surname tables (单姓表.txt, 复姓表.txt) are written by hand and not touched here.
import fs from 'fs';
import path from 'path';

const modules = process.env.LTN_DRAFT_MODULES;
if (!modules) throw new Error('set LTN_DRAFT_MODULES to the node_modules folder of the packages');
const { pinyin } = await import(path.join(modules, 'pinyin-pro/dist/index.mjs'));
const OpenCC = await import(path.join(modules, 'opencc-js/dist/esm/cn2t.js'));
const toTraditional = OpenCC.Converter({ from: 'cn', to: 'tw' });

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const names = path.join(root, 'data/names');
const out = path.join(names, 'readings');

// Readings are written with tone marks, one syllable per character, separated by spaces.
// 一 and 不 keep their own tones: a name's reading gives each character's tone, not the
// tone a neighbour makes of it in speech.
function draftReading(text, surname) {
  const syllables = pinyin(text, { type: 'array', toneSandhi: false, surname: surname ? 'all' : 'off' });
  return syllables.join(' ');
}

// Every two-byte GBK code whose character is a CJK ideograph.
function gbkCharacters() {
  const decoder = new TextDecoder('gbk', { fatal: true });
  const found = [];
  for (let lead = 0x81; lead <= 0xfe; ++lead) {
    for (let trail = 0x40; trail <= 0xfe; ++trail) {
      if (trail === 0x7f) continue;
      let c;
      try { c = decoder.decode(new Uint8Array([lead, trail])); } catch { continue; }
      const code = c.codePointAt(0);
      if ((code >= 0x4e00 && code <= 0x9fff) || (code >= 0x3400 && code <= 0x4dbf) ||
          (code >= 0xf900 && code <= 0xfaff)) found.push(c);
    }
  }
  return found;
}

// review.txt: "char-reading 字 pinyin", "name-reading 名字 pin yin", "char-traditional 字 繁",
// "name-traditional 名字 繁體", "table-traditional 字 繁"; text after # is the reason.
function readReview() {
  const review = { charReading: new Map(), nameReading: new Map(), charTrad: new Map(),
                   nameTrad: new Map(), tableTrad: new Map() };
  for (const raw of fs.readFileSync(path.join(out, 'review.txt'), 'utf8').split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const [kind, key, ...value] = line.split(/\s+/);
    const table = { 'char-reading': review.charReading, 'name-reading': review.nameReading,
                    'char-traditional': review.charTrad, 'name-traditional': review.nameTrad,
                    'table-traditional': review.tableTrad }[kind];
    if (!table) throw new Error(`review.txt: unknown decision ${kind}`);
    table.set(key, value.join(' '));
  }
  return review;
}

function spellsInGbk(text) {
  // GB18030 spells everything; GBK is its two-byte part.
  return [...text].every(c => gbkSet.has(c) || c.charCodeAt(0) < 0x80);
}

const review = readReview();
const gbk = gbkCharacters();
const gbkSet = new Set(gbk);
const characters = [];
for (const c of gbk) {
  const reading = pinyin(c, { toneSandhi: false });
  const known = /^[a-zü]+$/.test(reading.normalize('NFD').replace(/[\u0300-\u036f]/g, ''));
  let traditional = review.tableTrad.get(c) ?? toTraditional(c);
  if ([...traditional].length !== 1 || !spellsInGbk(traditional)) traditional = c;
  characters.push(`${c}\t${known ? reading : ''}\t${traditional}`);
}
fs.writeFileSync(path.join(out, '汉字表.txt'), characters.join('\n') + '\n');


for (const list of ['男单名表', '男双名表', '女单名表', '女双名表', '武侠男名表', '武侠女名表']) {
  const lines = [];
  for (const raw of fs.readFileSync(path.join(names, `${list}.txt`), 'utf8').split('\n')) {
    if (!raw) continue;
    const entry = raw.trim();
    const chars = [...entry];
    let syllables = draftReading(entry, false).split(' ');
    chars.forEach((c, i) => { if (review.charReading.has(c)) syllables[i] = review.charReading.get(c); });
    if (review.nameReading.has(entry)) syllables = review.nameReading.get(entry).split(' ');
    let traditional = [...toTraditional(entry)];
    chars.forEach((c, i) => { if (review.charTrad.has(c)) traditional[i] = review.charTrad.get(c); });
    traditional = traditional.join('');
    if (review.nameTrad.has(entry)) traditional = review.nameTrad.get(entry);
    if (syllables.length !== chars.length || [...traditional].length !== chars.length)
      throw new Error(`${list}: ${entry}: ${syllables.join(' ')} ${traditional}`);
    lines.push(`${entry}\t${syllables.join(' ')}\t${traditional}`);
  }
  fs.writeFileSync(path.join(out, `${list}.txt`), lines.join('\n') + '\n');
}
