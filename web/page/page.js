// The page over the module: the console's two steps as a form, the report with a view of its
// record, the game master's own rolls asked one at a time, and the odds in a worker.
'use strict';

const kSubAreas = ['Ansikte', 'Skalle', 'Hals', 'Vänster skuldra', 'Höger skuldra', 'Vänster överarm',
  'Höger överarm', 'Vänster armbåge', 'Höger armbåge', 'Vänster underarm', 'Höger underarm', 'Vänster hand',
  'Höger hand', 'Bröstkorg', 'Mage', 'Underliv', 'Vänster höft', 'Höger höft', 'Vänster lår', 'Höger lår',
  'Vänster knä', 'Höger knä', 'Vänster vad', 'Höger vad', 'Vänster fot', 'Höger fot'];
// The drawing of the body seen from the front, one box a sub-area (x, y, width, height): the
// defender's left is on the viewer's right.
const kBodyBoxes = [[82, 26, 36, 30], [80, 4, 40, 22], [90, 58, 20, 16], [132, 76, 22, 20], [46, 76, 22, 20],
  [138, 98, 16, 42], [46, 98, 16, 42], [138, 142, 16, 14], [46, 142, 16, 14], [138, 158, 16, 40],
  [46, 158, 16, 40], [136, 200, 20, 20], [44, 200, 20, 20], [70, 76, 60, 60], [70, 138, 60, 34],
  [70, 174, 60, 22], [101, 198, 29, 20], [70, 198, 29, 20], [103, 220, 25, 58], [72, 220, 25, 58],
  [103, 280, 25, 16], [72, 280, 25, 16], [103, 298, 25, 56], [72, 298, 25, 56], [101, 356, 32, 16],
  [67, 356, 32, 16]];
// Placeholder answers of the second step: they ask no roll before the location is known.
const kPlaceholder = { armour: 2, damage: 1, aimPoints: 1, quickAttack: 1, strength: 10, toughness: 10 };

const $ = (id) => document.getElementById(id);
const escapeHtml = (text) => String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
// A mean of the record ("13.29") as the summary writes it ("13,29").
const decimal = (text) => String(text).replace('.', ',');
const percent = (part, whole) => `${(whole > 0 ? (100 * part) / whole : 0).toFixed(1).replace('.', ',')} %`;

function say(text, fault = false) {
  $('status').textContent = text;
  $('status').setAttribute('role', fault ? 'alert' : 'status');
}

// A typed number read as decimal, within the 32-bit range the console reads.
function wholeNumber(id, lowest = -2147483648, highest = 2147483647) {
  const field = $(id);
  const text = field.value.trim();
  const value = /^[-+]?\d+$/.test(text) ? Number(text) : NaN;
  if (!(value >= lowest && value <= highest)) {
    field.focus();
    const name = field.closest('label').firstChild.textContent.trim();
    throw new RangeError(`${name}: skriv ett heltal från ${lowest} till ${highest}.`);
  }
  return value;
}
const choice = (id) => Number($(id).value);

function firstStepAnswers() {
  const answers = { damageType: choice('damageType'), location: choice('location') };
  if (answers.damageType === 1) answers.lethal = choice('lethal');
  if (answers.location === 4) answers.area = choice('area');
  if (answers.location === 5) answers.subArea = choice('subArea');
  return answers;
}
function secondStepAnswers() {
  const answers = { armour: choice('armour'), damage: wholeNumber('damage') };
  if (answers.armour === 1) answers.absorption = wholeNumber('absorption');
  if (answers.damage <= 0) {
    answers.diceCount = wholeNumber('diceCount');
    answers.modifier = wholeNumber('modifier');
  }
  answers.aimPoints = choice('aimPoints');
  answers.quickAttack = choice('quickAttack');
  answers.strength = wholeNumber('strength');
  answers.toughness = wholeNumber('toughness');
  return answers;
}

function bodySvg(fillOf, label) {
  const boxes = kBodyBoxes.map(([x, y, w, h], i) => {
    const { cls, fill } = fillOf(i + 1);
    return `<rect data-sub-area="${i + 1}" x="${x}" y="${y}" width="${w}" height="${h}" rx="4"` +
      `${cls ? ` class="${cls}"` : ''}${fill ? ` style="fill:${fill}"` : ''}><title>${kSubAreas[i]}</title></rect>`;
  }).join('');
  return `<svg viewBox="40 0 120 376" role="img" aria-label="${escapeHtml(label)}">${boxes}</svg>`;
}

// ---- The first step: the location resolved before the armour question.
let located = null; // { answers, seed, ownDice, locationRolls }
let askingRoll = null;
let rollsAsked = 0; // counts the rolls asked, so that a script can tell one from the next

function askOnPage({ prompt, lowest, highest }) {
  $('rollBox').hidden = false;
  $('rollBox').dataset.asked = String(++rollsAsked);
  $('rollPrompt').textContent = prompt;
  $('roll').value = '';
  $('roll').min = lowest;
  $('roll').max = highest;
  $('roll').focus();
  return new Promise((resolve) => { askingRoll = { resolve, lowest, highest }; });
}
function giveRoll() {
  if (!askingRoll) return;
  try {
    const roll = wholeNumber('roll', askingRoll.lowest, askingRoll.highest);
    const { resolve } = askingRoll;
    askingRoll = null;
    $('rollBox').hidden = true;
    resolve(roll);
  } catch (fault) {
    say(fault.message, true);
  }
}

function showLocationRows() {
  $('lethalRow').hidden = choice('damageType') !== 1;
  $('areaRow').hidden = choice('location') !== 4;
  $('subAreaRow').hidden = choice('location') !== 5;
  $('absorptionRow').hidden = choice('armour') !== 1;
  let rollsDice = true;
  try { rollsDice = wholeNumber('damage') <= 0; } catch { /* shown when it is read */ }
  for (const row of document.querySelectorAll('.diceRow')) row.hidden = !rollsDice;
}
function forgetLocation() {
  located = null;
  $('step2').disabled = true;
  $('armourQuestion').textContent = 'Finns det någon rustning på området?';
}

async function locate() {
  try {
    const answers = firstStepAnswers();
    const ownDice = $('ownDice').checked;
    const seed = ownDice ? 0 : wholeNumber('seed', 0, 4294967295);
    let hit;
    const locationRolls = [];
    if (ownDice) {
      // Only the location's rolls are asked now; the rest of this trial run takes the lowest.
      hit = await window.skada.resolveHitWithOwnDice({ ...answers, ...kPlaceholder }, async (asked) => {
        if (!/träffområde|delområde/.test(asked.prompt) || locationRolls.length === 2) return asked.lowest;
        const roll = await askOnPage(asked);
        locationRolls.push(roll);
        return roll;
      });
    } else {
      hit = window.skada.resolveHit({ ...answers, ...kPlaceholder }, seed);
    }
    located = { answers, seed, ownDice, locationRolls };
    const name = hit.record.subArea?.name ?? 'FEL!!!!!!!';
    $('armourQuestion').textContent = `Finns det någon rustning på område ${name}?`;
    $('armourQuestion').dataset.subArea = hit.record.subArea?.number ?? '';
    $('step2').disabled = false;
    $('armour').focus();
    say(`Träffen landar på ${name}.`);
  } catch (fault) {
    say(fault.message, true);
  }
}

// ---- The second step: the report and its record.
function factsOf(record) {
  const lines = [`<p><b>${escapeHtml(record.subArea?.name ?? 'FEL!!!!!!!')}</b>: skada ${record.totalDamage}, efter rustning ${record.reducedDamage}</p>`];
  const wounds = record.wounds;
  if (wounds) {
    lines.push('<ol class="wounds">');
    for (const roll of wounds.rolls) {
      const texts = [...roll.texts];
      const bone = roll.boneCheck;
      if (bone) texts.push(...bone.texts, ` (OB${bone.dice}T6 = ${bone.sum} mot styrka ${bone.strength})`);
      lines.push(`<li>T${roll.die}: ${roll.face} ${escapeHtml(texts.join('').trim())}</li>`);
    }
    lines.push('</ol>');
    if (wounds.severing) {
      lines.push(`<p>Avhuggning: OB${wounds.severing.dice}T6 = ${wounds.severing.sum}, ${wounds.severing.severed ? `avhugget${wounds.severing.part ? ` (${escapeHtml(wounds.severing.part.name)})` : ''}` : 'inget avhugget'}</p>`);
    }
    lines.push(`<p class="tally">Trauma ${wounds.tally.trauma}, Smärta ${wounds.tally.pain}, Blödningstakt ${wounds.tally.bleedRate}</p>`);
  }
  if (record.knockback) lines.push(`<p>Knuff: ${record.knockback.kind === 'thrown' ? 'kastas' : 'knuffas'} ${record.knockback.metres} m</p>`);
  return lines.join('');
}

function showHit(hit) {
  $('report').textContent = hit.report;
  const struck = hit.record.subArea?.number;
  $('hitBody').innerHTML = bodySvg((n) => ({ cls: n === struck ? 'struck' : '' }), `Träffat delområde: ${hit.record.subArea?.name ?? 'inget'}`);
  $('hitFacts').innerHTML = factsOf(hit.record);
  $('result').hidden = false;
}

async function resolve() {
  if (!located) return;
  try {
    const answers = { ...located.answers, ...secondStepAnswers() };
    let hit;
    if (located.ownDice) {
      const replayed = [...located.locationRolls];
      hit = await window.skada.resolveHitWithOwnDice(answers, (asked) => (replayed.length ? replayed.shift() : askOnPage(asked)));
    } else {
      hit = window.skada.resolveHit(answers, located.seed);
    }
    showHit(hit);
    say('Träffen är slagen.');
    $('report').focus();
  } catch (fault) {
    say(fault.message, true);
  }
}

// ---- The odds: hits in a worker made of the module's own inline code.
let worker = null;

function oddsWorker() {
  const code = `${$('module').textContent}
const ready = loadSkada({ wasmBinary: Uint8Array.from(atob(kSkadaWasm), (c) => c.charCodeAt(0)) });
let stop = null;
self.onmessage = async ({ data }) => {
  if (data.cancel) { stop?.abort(); return; }
  stop = new AbortController();
  try {
    const skada = await ready;
    const odds = await skada.simulate(data.answers, { hits: data.hits, seed: data.seed, signal: stop.signal,
      onProgress: (done, hits) => self.postMessage({ done, hits }) });
    self.postMessage({ odds });
  } catch (fault) {
    self.postMessage({ fault: String(fault.message ?? fault) });
  }
};`;
  const url = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
  const made = new Worker(url);
  URL.revokeObjectURL(url);
  return made;
}

function simulate() {
  if (!located || located.ownDice) {
    say('Oddsen slås med frö, inte med egna tärningar.', true);
    return;
  }
  let request;
  try {
    request = { answers: { ...located.answers, ...secondStepAnswers() }, hits: wholeNumber('hits', 1, 100000000),
      seed: located.seed };
  } catch (fault) {
    say(fault.message, true);
    return;
  }
  worker ??= oddsWorker();
  $('progress').value = 0;
  $('progressBox').hidden = false;
  $('simulate').disabled = true;
  say(`Räknar ${request.hits} träffar…`);
  worker.onmessage = ({ data }) => {
    if (data.done !== undefined) {
      $('progress').value = data.done / data.hits;
      return;
    }
    $('progressBox').hidden = true;
    $('simulate').disabled = false;
    if (data.fault) {
      say(data.fault, true);
    } else if (data.odds.record) {
      showOdds(data.odds.record);
      say(data.odds.stopped ? `Avbrutet efter ${data.odds.hits} träffar.` : `Oddsen för ${data.odds.hits} träffar.`);
    } else {
      say('Avbrutet före första träffen.');
    }
  };
  worker.postMessage(request);
}

function histogramSvg(distribution) {
  const pairs = distribution.map(([value, count]) => [Number(value), Number(count)]);
  const most = Math.max(...pairs.map(([value]) => value), 0);
  const bins = Math.min(30, most + 1);
  const width = (most + 1) / bins;
  const counts = new Array(bins).fill(0);
  for (const [value, count] of pairs) counts[Math.min(bins - 1, Math.floor(value / width))] += count;
  const highest = Math.max(...counts, 1);
  const bars = counts.map((count, i) => {
    const h = (count / highest) * 100;
    return `<rect x="${i * (300 / bins)}" y="${110 - h}" width="${300 / bins - 1}" height="${h}" fill="#7a1f1f"/>`;
  }).join('');
  return `<svg viewBox="0 0 300 125">${bars}<line x1="0" y1="110" x2="300" y2="110" stroke="#333"/>` +
    `<text x="0" y="123" font-size="11">0</text><text x="300" y="123" font-size="11" text-anchor="end">${most}</text></svg>`;
}
function barsSvg(rows, hits) {
  const bars = rows.map(([label, count], i) => {
    const w = hits > 0 ? (count / hits) * 90 : 0;  // ends clear of the share at the right
    return `<text x="0" y="${i * 18 + 13}" font-size="11">${escapeHtml(label.length > 26 ? `${label.slice(0, 25)}…` : label)}</text>` +
      `<rect x="150" y="${i * 18 + 3}" width="${Math.max(w, 0.5)}" height="12" fill="#7a1f1f"/>` +
      `<text x="298" y="${i * 18 + 13}" font-size="11" text-anchor="end">${percent(count, hits)}</text>`;
  }).join('');
  return `<svg viewBox="0 0 300 ${Math.max(rows.length, 1) * 18 + 4}">${bars}</svg>`;
}
const figure = (caption, svg) => `<figure>${svg}<figcaption>${escapeHtml(caption)}</figcaption></figure>`;

function showOdds(record) {
  const hits = record.hits;
  const tallyNames = [['trauma', 'Trauma'], ['pain', 'Smärta'], ['bleedRate', 'Blödningstakt']];
  const struck = new Map((record.subAreas ?? []).map((row) => [row.subArea.number, row.hits]));
  const mostStruck = Math.max(...struck.values(), 1);
  const pictures = [];
  const text = [`${hits} träffar, frö ${record.seed}`];
  if (record.tallies) {
    for (const [key, name] of tallyNames) {
      const tally = record.tallies[key];
      pictures.push(figure(`${name}: medel ${decimal(tally.mean)}, median ${tally.median}`, histogramSvg(tally.distribution)));
      text.push(`${name}: medel ${decimal(tally.mean)}, median ${tally.median}, 10:e percentilen ${tally.p10}, ` +
        `90:e percentilen ${tally.p90}, högst ${tally.max}`);
    }
  }
  pictures.push(figure(struck.size ? 'Träffade delområden' : `Delområde: ${record.subArea?.name ?? ''}`, `<div class="body">${bodySvg((n) => {
    const share = struck.size ? (struck.get(n) ?? 0) / mostStruck : n === record.subArea?.number ? 1 : 0;
    return { fill: `rgba(192, 57, 43, ${Math.max(share, 0.04).toFixed(3)})` };
  }, 'Hur ofta varje delområde träffas')}</div>`));
  const bones = (record.boneChecks ?? []).map((bone) => [`${bone.name} bryts`, bone.broken]);
  const outcomes = [...bones, ['Avhugget', record.severed ?? 0], ['Kastas', record.thrown], ['Knuffas', record.pushed]];
  pictures.push(figure('Benbrott, avhuggning och knuff', barsSvg(outcomes, hits)));
  const wounds = (record.wounds ?? []).slice(0, 8).map((wound) => [wound.text, wound.hits]);
  if (wounds.length) pictures.push(figure('Vanligaste såren', barsSvg(wounds, hits)));
  for (const [label, count] of outcomes) text.push(`${label}: ${percent(count, hits)}`);
  for (const [n, count] of struck) text.push(`${kSubAreas[n - 1] ?? n}: ${percent(count, hits)}`);
  for (const wound of record.wounds ?? []) text.push(`${percent(wound.hits, hits)}  ${wound.text}`);
  $('oddsPictures').innerHTML = pictures.join('');
  $('oddsText').textContent = text.join('\n');
  $('oddsRecord').textContent = JSON.stringify(record);
  $('odds').hidden = false;
}

// ---- Start: the module from the bytes inside this page, so nothing is fetched.
async function start() {
  $('subArea').innerHTML = kSubAreas.map((name, i) => `<option value="${i + 1}">${name}</option>`).join('');
  $('seed').value = String(Date.now() % 4294967296);
  for (const id of ['damageType', 'location', 'area', 'subArea', 'seed', 'ownDice']) {
    for (const event of ['input', 'change']) $(id).addEventListener(event, () => { showLocationRows(); forgetLocation(); });
  }
  for (const id of ['armour', 'damage']) {
    for (const event of ['input', 'change']) $(id).addEventListener(event, showLocationRows);
  }
  $('locate').addEventListener('click', locate);
  $('resolve').addEventListener('click', resolve);
  $('simulate').addEventListener('click', simulate);
  $('giveRoll').addEventListener('click', giveRoll);
  $('roll').addEventListener('keydown', (event) => { if (event.key === 'Enter') { event.preventDefault(); giveRoll(); } });
  $('cancel').addEventListener('click', () => worker?.postMessage({ cancel: true }));
  $('hit').addEventListener('submit', (event) => event.preventDefault());
  showLocationRows();
  try {
    const wasmBinary = Uint8Array.from(atob(kSkadaWasm), (c) => c.charCodeAt(0));
    window.skada = await loadSkada({ wasmBinary });
    window.skadaReadyAt = performance.now();
    say('Klar.');
  } catch (fault) {
    say(`Kunde inte starta: ${fault.message}`, true);
  }
}
start();
