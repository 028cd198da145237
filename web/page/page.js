// The page over the module: the console's two steps as a form, the report with a view of its
// record, the game master's own rolls asked one at a time, and the odds in a worker. What it shows
// of the rules (the menus, the names of the sub-areas, the armour question, the knockback's words,
// the limits) is the module's `rules`, the console's own, and which rows of the form it shows is
// the module's list of the questions the answers ask. Its own room: what another part of the page
// (the fight) may take is `window.skadaHitForm` alone, at the end.
'use strict';

// The drawing of the body seen from the front, one box a sub-area (x, y, width, height): the
// defender's left is on the viewer's right, and the drawing says so under the feet.
const kBodyBoxes = [[82, 26, 36, 30], [80, 4, 40, 22], [90, 58, 20, 16], [132, 76, 22, 20], [46, 76, 22, 20],
  [138, 98, 16, 42], [46, 98, 16, 42], [138, 142, 16, 14], [46, 142, 16, 14], [138, 158, 16, 40],
  [46, 158, 16, 40], [136, 200, 20, 20], [44, 200, 20, 20], [70, 76, 60, 60], [70, 138, 60, 34],
  [70, 174, 60, 22], [101, 198, 29, 20], [70, 198, 29, 20], [103, 220, 25, 58], [72, 220, 25, 58],
  [103, 280, 25, 16], [72, 280, 25, 16], [103, 298, 25, 56], [72, 298, 25, 56], [101, 356, 32, 16],
  [67, 356, 32, 16]];
const $ = (id) => document.getElementById(id);
let skada = null; // the module, once loaded
const rules = () => skada.rules;
// A question as the form asks it: the console's question up to its question mark.
const asked = (question) => question.slice(0, question.indexOf('?') + 1);
// Words of the rules at the start of a label, with a capital letter.
const capital = (text) => text.charAt(0).toUpperCase() + text.slice(1);
const escapeHtml = (text) => String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
// A mean of the record ("13.29") as the summary writes it ("13,29").
const decimal = (text) => String(text).replace('.', ',');
// A share as the console's summary rounds it, from the whole numbers of the counts.
const share = (part, whole) => skada.share(Number(part), Number(whole));
// A large number as Swedish text writes it: 100 000 000, its groups held together.
const grouped = (value) => String(value).replace(/\B(?=(\d{3})+$)/g, '\u00a0');

function say(text, fault = false) {
  $('status').textContent = text;
  $('status').setAttribute('role', fault ? 'alert' : 'status');
}

// ---- Typed numbers, and what is wrong with one said beside its field.
class FieldFault extends Error {
  constructor(field, message) {
    super(message);
    this.field = field;
  }
}

function markFault(field, message) {
  const row = field.closest('.row');
  let note = row.querySelector('.fault');
  if (!note) {
    note = document.createElement('p');
    note.className = 'fault';
    note.id = `${field.id}Fault`;
    (field.closest('.entry') ?? field).after(note); // just under the field, above any hint
  }
  note.textContent = message;
  field.setAttribute('aria-invalid', 'true');
  field.setAttribute('aria-describedby', [field.getAttribute('aria-describedby'), note.id].filter(Boolean).join(' '));
}
function clearFaults() {
  for (const note of document.querySelectorAll('.fault')) {
    const field = $(note.id.replace(/Fault$/, ''));
    field.removeAttribute('aria-invalid');
    const rest = (field.getAttribute('aria-describedby') ?? '').split(' ').filter((id) => id && id !== note.id);
    if (rest.length) field.setAttribute('aria-describedby', rest.join(' '));
    else field.removeAttribute('aria-describedby');
    note.remove();
  }
}
// Shows a fault of the form beside its field, or in the status line when it belongs to none.
function showFault(fault) {
  if (fault instanceof FieldFault) {
    markFault(fault.field, fault.message);
    say('Rätta det markerade fältet.', true);
    fault.field.focus();
  } else {
    say(String(fault.message ?? fault), true);
  }
}

// A typed number read as decimal, within the 32-bit range the console reads unless the field has
// a narrower one, which `range` words.
function wholeNumber(id, lowest = rules().lowestAnswer, highest = rules().highestAnswer, range = null) {
  const field = $(id);
  const value = typedNumber(field);
  if (value === null) throw new FieldFault(field, 'Skriv ett heltal.');
  if (value < lowest || value > highest) {
    throw new FieldFault(field, range ?? (value < lowest ? 'Talet är för litet.' : 'Talet är för stort.'));
  }
  return value;
}
// The whole number typed in `field`, or null where its text is none.
function typedNumber(field) {
  const text = field.value.trim().replace(/^\u2212/, '-');
  return /^[-+]?\d+$/.test(text) ? Number(text) : null;
}
const choice = (id) => Number($(id).value);
const seedTyped = () => wholeNumber('seed', 0, rules().highestSeed,
  `Skriv ett heltal från 0 till ${grouped(rules().highestSeed)}.`);

// Each question's field bears the question's name. Every answer as the form holds it now, for the
// list of questions they ask: a number not yet typed right stands as 0 there, and is refused when
// the step is taken.
const isMenu = (name) => $(name).tagName === 'SELECT';
function formAnswers() {
  return Object.fromEntries(rules().answers.map((name) => {
    const value = isMenu(name) ? choice(name) : typedNumber($(name));
    return [name, value !== null && value >= rules().lowestAnswer && value <= rules().highestAnswer ? value : 0];
  }));
}
// The questions a hit asks with the form's answers, where the blow lands as `located` says, in the
// console's order: those of the hit's target (the fight), or of the plain hit.
const questions = () => (target ?? plainHit).questionsFor(formAnswers(), located);
const locating = (name) => rules().answers.indexOf(name) < rules().locatingAnswers;
// The answers of the questions `names`, each read from its field: a wrong one is a fault beside it.
const typedAnswers = (names) => Object.fromEntries(names.map((name) => [name, isMenu(name) ? choice(name) : wholeNumber(name)]));
const firstStepAnswers = () => typedAnswers(questions().filter(locating));
// The second step's questions, what the located blow still asks, and their answers.
const secondStepQuestions = () => questions().filter((name) => !(name in located.answers));
const secondStepAnswers = () => typedAnswers(secondStepQuestions());

// The drawing of the body; `fillOf` colours each sub-area's box.
function bodySvg(fillOf, label) {
  const boxes = kBodyBoxes.map(([x, y, w, h], i) => {
    const { cls, fill } = fillOf(i + 1);
    return `<rect data-sub-area="${i + 1}" x="${x}" y="${y}" width="${w}" height="${h}" rx="4"` +
      `${cls ? ` class="${cls}"` : ''}${fill ? ` style="fill:${fill}"` : ''}><title>${rules().subAreas[i].name}</title></rect>`;
  }).join('');
  const sides = '<text x="40" y="392" font-size="14">höger</text>' +
    '<text x="160" y="392" font-size="14" text-anchor="end">vänster</text>';
  return `<svg viewBox="38 0 124 398" role="img" aria-label="${escapeHtml(label)}">${boxes}${sides}</svg>`;
}

// ---- Out of date: what a new hit or new rolls make stale is taken away.
function clearReport() {
  $('result').hidden = true;
}
function clearOdds() {
  $('odds').hidden = true;
}

// ---- Own dice: each roll asked in the box at the bottom of the screen.
let located = null; // where the first step's blow landed, as the hit's target located it
let askingRoll = null;
let rollsAsked = 0; // counts the rolls asked, so that a script can tell one from the next
// The seed of the next drawn hit: where the last one left the dice, until a seed is typed.
let nextSeed = null;

function askOnPage({ prompt, lowest, highest }) {
  clearReport();
  clearOdds();
  clearFaults();
  document.body.classList.add('rolling');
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
  clearFaults();
  try {
    const { lowest, highest } = askingRoll;
    const roll = wholeNumber('roll', lowest, highest, `Slå ett tal från ${grouped(lowest)} till ${grouped(highest)}.`);
    const { resolve } = askingRoll;
    askingRoll = null;
    $('rollBox').hidden = true;
    document.body.classList.remove('rolling');
    resolve(roll);
  } catch (fault) {
    showFault(fault);
  }
}

// Each question's row shown where the answers ask it, and no other; the armour's question with its
// menu, which the fight does not ask where it keeps the armour of the struck area.
function showRows() {
  if (!skada) return;
  const asks = new Set(questions());
  for (const name of rules().answers) $(name).closest('.row').hidden = !asks.has(name);
  $('armourQuestion').hidden = !asks.has('armour');
}
function forgetLocation() {
  located = null;
  $('step2').disabled = true;
  $('armourQuestion').textContent = skada ? asked(rules().armourQuestion) : '';
  showRows();
}

// ---- The hit's target: what the two steps strike. The plain hit, drawn from the seed field on
// or with own dice, unless another part of the page sets a target of its own (the fight's
// combatant) with the same calls: `questionsFor(answers, located)`, the names of the questions
// asked; `locate(answers, askRoll)`, where the blow lands (askRoll null: drawn); `strike(located,
// answers, askRoll)`, a Promise of the hit; and `struck(hit)`, called once the hit is shown.
let target = null;
const plainHit = {
  questionsFor: (answers) => skada.questionsFor(answers),
  locate(answers, askRoll) {
    const seed = askRoll ? 0 : (nextSeed ?? seedTyped());
    if (!askRoll) $('seed').value = String(seed);
    // Only the location is drawn or asked now; the second step goes on from it.
    return askRoll ? skada.locateWithOwnDice(answers, askRoll) : skada.locate(answers, seed);
  },
  async strike(spot, answers, askRoll) {
    const hit = await skada.resolveLocated(spot, answers, askRoll);
    // The next hit draws on from here; the seed field still replays this one.
    if (!spot.ownDice) nextSeed = hit.nextSeed;
    return hit;
  },
  struck() {},
};

// ---- The first step: the location resolved before the armour question.
async function locate() {
  if (askingRoll) return;
  clearFaults();
  clearReport();
  forgetLocation();
  try {
    const answers = firstStepAnswers();
    located = await (target ?? plainHit).locate(answers, $('ownDice').checked ? askOnPage : null);
    const { name } = located.subArea;
    $('armourQuestion').textContent = asked(located.armourQuestion);
    $('armourQuestion').dataset.subArea = located.subArea.number;
    $('step2').disabled = false;
    showRows();
    $('armourQuestion').scrollIntoView({ block: 'nearest' }); // "Nästa träff" below the form leads up here
    // The first question the blow still asks: the armour, unless the fight keeps it there.
    $(secondStepQuestions()[0]).focus();
    say(`Träffen landar på ${name}.`);
  } catch (fault) {
    clearOdds();
    showFault(fault);
  }
}

// ---- The second step: the report and its record.
function factsOf(record) {
  const lines = [`<p><b>${escapeHtml(record.subArea.name)}</b>: Total skada ${record.totalDamage}, ` +
    `Reducerad skada ${record.reducedDamage}</p>`];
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
    const severing = wounds.severing;
    if (severing) {
      const outcome = severing.severed ? `${escapeHtml(severing.part?.name ?? '')} är av.` : 'inget är av.';
      lines.push(`<p>Avhuggning: OB${severing.dice}T6 = ${severing.sum}, ${outcome}</p>`);
    }
    lines.push(`<p class="tally">Trauma ${wounds.tally.trauma}, Smärta ${wounds.tally.pain}, Blödningstakt ${wounds.tally.bleedRate}</p>`);
  }
  const knockback = record.knockback;
  if (knockback && knockback.kind !== 'none') {
    lines.push(`<p>${rules().knockedBackWho} ${rules().knockback[knockback.kind]} ${knockback.metres}m.</p>`);
  }
  return lines.join('');
}

function showHit(hit) {
  // With own dice each roll stands after its question, as a terminal shows what was typed.
  $('report').textContent = hit.typedReport ?? hit.report;
  const struck = hit.record.subArea?.number;
  $('hitBody').innerHTML = bodySvg((n) => ({ cls: n === struck ? 'struck' : '' }), `Träffat delområde: ${hit.record.subArea?.name ?? 'inget'}`);
  $('hitFacts').innerHTML = factsOf(hit.record);
  $('result').hidden = false;
  // In view and focused, wherever the button was: a screen reader reads it, a phone shows it.
  $('result').scrollIntoView({ block: 'start' });
  $('report').focus({ preventScroll: true });
}

async function resolve() {
  if (!located || askingRoll) return;
  clearFaults();
  clearReport();
  const by = target ?? plainHit;
  try {
    const hit = await by.strike(located, secondStepAnswers(), askOnPage);
    // The next hit lands somewhere of its own, and its armour question names it.
    forgetLocation();
    showHit(hit);
    say('Träffen är slagen.');
    by.struck(hit);
  } catch (fault) {
    clearOdds();
    showFault(fault);
  }
}

// ---- The odds: hits in a worker made of the module's own inline code.
let worker = null;

function oddsWorker() {
  const code = `${$('module').textContent}
const ready = wasmBinaryInline().then((wasmBinary) => loadSkada({ wasmBinary }));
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
  if (askingRoll) return;
  clearFaults();
  let request;
  try {
    if ($('ownDice').checked) throw new FieldFault($('hits'), 'Utfallet slås från ett startvärde, inte med egna tärningar.');
    // The odds are the plain hit's, whatever the hit's target.
    request = { answers: typedAnswers(plainHit.questionsFor(formAnswers())),
      hits: wholeNumber('hits', 1, rules().mostSimulatedHits, `Skriv ett antal från 1 till ${grouped(rules().mostSimulatedHits)}.`),
      seed: seedTyped() };
  } catch (fault) {
    clearOdds();
    showFault(fault);
    return;
  }
  clearOdds();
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
      showOdds(data.odds);
      say(data.odds.stopped ? `Avbrutet efter ${data.odds.hits} träffar.`
        : `Utfallet av ${data.odds.hits} träffar, startvärde ${request.seed}.`);
    } else {
      say('Avbrutet före första träffen.');
    }
  };
  worker.postMessage(request);
}

// The step between ticks over `span` values: 1, 2 or 5 times a power of ten, at most `most` ticks.
function tickStep(span, most) {
  for (let step = 1; ; step *= 10) {
    for (const times of [1, 2, 5]) if (span / (step * times) <= most) return step * times;
  }
}

// A histogram of a tally's counts: the values up to the 99th percentile in bars, the rest of the
// tail gathered into one bar at the right, labelled, so that a long tail squeezes nothing.
function histogramSvg(distribution, hits) {
  const pairs = distribution.map(([value, count]) => [Number(value), Number(count)]).sort((a, b) => a[0] - b[0]);
  const total = pairs.reduce((sum, [, count]) => sum + count, 0);
  let reached = 0;
  const rank = Math.max(1, Math.ceil(total * 0.99));
  const p99 = pairs.find(([, count]) => (reached += count) >= rank)?.[0] ?? 0;
  const low = Math.min(0, pairs[0]?.[0] ?? 0);
  const span = p99 - low + 1;
  const width = Math.ceil(span / Math.min(24, span));
  const bins = Math.ceil(span / width);
  const counts = new Array(bins).fill(0);
  let tail = 0;
  for (const [value, count] of pairs) {
    if (value > p99) tail += count;
    else counts[Math.floor((value - low) / width)] += count;
  }
  const slots = bins + (tail ? 2 : 0); // the gathered tail stands apart from the rest
  const left = 8;
  const slot = (292 - left) / slots;
  const highest = Math.max(...counts, tail, 1);
  const bar = (i, count) => {
    const h = (count / highest) * 96;
    return `<rect x="${(left + i * slot).toFixed(2)}" y="${(118 - h).toFixed(2)}" width="${Math.max(slot - 1, 0.5).toFixed(2)}" height="${h.toFixed(2)}" fill="#7a1f1f"/>`;
  };
  const parts = counts.map((count, i) => bar(i, count));
  const step = tickStep(span, 5);
  const tailAt = left + (bins + 1.5) * slot;
  for (let value = Math.ceil(low / step) * step; value <= p99; value += step) {
    const at = left + ((value - low + 0.5) / width) * slot;
    if (tail && tailAt - at < 44) break; // the tail's label stands there
    const x = at.toFixed(2);
    parts.push(`<line x1="${x}" y1="118" x2="${x}" y2="123" stroke="#333"/>`,
      `<text x="${x}" y="138" font-size="16" text-anchor="middle">${value}</text>`);
  }
  if (tail) {
    parts.push(bar(bins + 1, tail),
      `<text x="${Math.min(tailAt, 292).toFixed(2)}" y="138" font-size="16" text-anchor="${tailAt > 280 ? 'end' : 'middle'}">&gt;${p99}</text>`);
  }
  parts.push(`<text x="${left}" y="16" font-size="16">högsta stapeln ${share(highest, hits)}</text>`);
  const caption = tail ? `; stapeln längst till höger samlar allt över 99:e percentilen (${p99})` : '';
  return { svg: `<svg viewBox="0 0 300 142" role="img" aria-label="Hur ofta varje värde kom upp">` +
    `<line x1="${left}" y1="118" x2="292" y2="118" stroke="#333"/>${parts.join('')}</svg>`, caption };
}
// Bars of how often each thing happened, each with its share as the summary writes it.
function barsList(rows, hits) {
  const items = rows.map(([label, count]) => {
    const percent = ((100 * Number(count)) / hits).toFixed(2);
    return `<li><span class="what">${escapeHtml(label)}</span><span class="bar" style="--share: ${percent}%"></span>` +
      `<span class="share">${share(count, hits)}</span></li>`;
  }).join('');
  return `<ol class="bars">${items}</ol>`;
}
const figure = (caption, content) => `<figure>${content}<figcaption>${escapeHtml(caption)}</figcaption></figure>`;

function showOdds({ record, summary }) {
  const hits = record.hits;
  const tallyNames = [['trauma', 'Trauma'], ['pain', 'Smärta'], ['bleedRate', 'Blödningstakt']];
  const struck = new Map((record.subAreas ?? []).map((row) => [row.subArea.number, row.hits]));
  const mostStruck = Math.max(...struck.values(), 1);
  const pictures = [];
  if (record.tallies) {
    for (const [key, name] of tallyNames) {
      const tally = record.tallies[key];
      const { svg, caption } = histogramSvg(tally.distribution, hits);
      pictures.push(figure(`${name}: medel ${decimal(tally.mean)}, median ${tally.median}${caption}`, svg));
    }
  }
  pictures.push(figure(struck.size ? 'Träffade delområden' : `Delområde : ${record.subArea?.name ?? ''}`, `<div class="body">${bodySvg((n) => {
    const part = struck.size ? (struck.get(n) ?? 0) / mostStruck : n === record.subArea?.number ? 1 : 0;
    return { fill: `rgba(192, 57, 43, ${Math.max(part, 0.04).toFixed(3)})` };
  }, 'Hur ofta varje delområde träffas')}</div>`));
  const outcomes = [];
  for (const bone of record.boneChecks ?? []) {
    outcomes.push([`${bone.name}: bröts i`, bone.broken], [`${bone.name}: prövades i`, bone.checked]);
  }
  if (record.severed !== null && record.severed !== undefined) outcomes.push(['Något höggs av', record.severed]);
  outcomes.push([capital(rules().knockback.thrown), record.thrown], [capital(rules().knockback.pushed), record.pushed]);
  pictures.push(figure('Benbrott, avhuggning och knuff, andel av träffarna', barsList(outcomes, hits)));
  const wounds = (record.wounds ?? []).slice(0, 8).map((wound) => [wound.text, wound.hits]);
  if (wounds.length) pictures.push(figure('Vanligaste såren, andel av träffarna där de kom upp', barsList(wounds, hits)));
  $('oddsPictures').innerHTML = pictures.join('');
  // The console's own summary, byte for byte.
  $('oddsText').textContent = summary;
  $('oddsRecord').textContent = JSON.stringify(record);
  $('odds').hidden = false;
  $('odds').scrollIntoView({ block: 'start' });
  $('oddsText').focus({ preventScroll: true });
}

// ---- The form's helpers: a sign key for the keypads without a minus, a number selected on focus.
function addSignKeys(fields = document.querySelectorAll('input.signed')) {
  for (const field of fields) {
    const key = document.createElement('button');
    key.type = 'button';
    key.className = 'sign';
    key.textContent = '±';
    key.tabIndex = -1; // a keyboard has its own minus; the key is for the keypads without one
    key.setAttribute('aria-label', `Byt tecken: ${field.closest('.row').querySelector('label').textContent}`);
    key.addEventListener('click', () => {
      const text = field.value.trim();
      field.value = text.startsWith('-') ? text.slice(1) : `-${text.replace(/^\+/, '')}`;
      field.dispatchEvent(new Event('input', { bubbles: true }));
      field.focus();
    });
    field.after(key);
  }
}
function selectOnFocus(fields = document.querySelectorAll('input:not([type=checkbox]):not([type=file])')) {
  for (const field of fields) {
    let focusedNow = false;
    field.addEventListener('focus', () => { field.select(); focusedNow = true; });
    // The tap that focused the field would put the caret in place of the selection.
    field.addEventListener('mouseup', (event) => {
      if (focusedNow) {
        event.preventDefault();
        field.select();
      }
      focusedNow = false;
    });
    field.addEventListener('blur', () => { focusedNow = false; });
  }
}

// ---- Served over http(s), the page installs to a home screen and opens offline through its
// service worker; opened from a file, where neither works, it asks for neither.
function offerOffline() {
  if (!/^https?:$/.test(location.protocol) || !('serviceWorker' in navigator)) return;
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.append(manifest);
  navigator.serviceWorker.register('sw.js').catch((fault) => say(`Kan inte sparas för bruk utan nät: ${fault.message}`));
}

// ---- The form's menus from the console's: each line's words without its number and its closing
// full stop, the sub-areas by name, and a yes-or-no menu in the words of the armour menu, whose
// no comes first on the form as the answer that asks nothing more.
function fillMenus() {
  const words = (line) => line.replace(/^\d+[:.] /, '').replace(/[.\s]+$/, '');
  const menus = rules().menus;
  // The armour's yes is the answer that asks the absorption too.
  const asksMore = (answer) => skada.questionsFor({ ...formAnswers(), armour: answer }).length;
  const armour = menus.armour.map((line, i) => [i + 1, words(line)]).sort(([a], [b]) => asksMore(a) - asksMore(b));
  const [[, no], [, yes]] = armour;
  const options = (id, entries) => {
    $(id).innerHTML = entries.map(([value, text]) => `<option value="${value}">${escapeHtml(text)}</option>`).join('');
  };
  for (const id of ['damageType', 'location', 'area', 'aimPoints']) {
    options(id, menus[id].map((line, i) => [i + 1, words(line)]));
  }
  // The lethal and the quick attack's menus say no first, as the form does.
  for (const id of ['lethal', 'quickAttack']) options(id, [[1, no], [2, yes]]);
  options('armour', armour);
  options('subArea', rules().subAreas.map(({ number, name }) => [number, name]));
}

// ---- Start: the module from the bytes inside this page, so nothing is fetched.
async function start() {
  $('seed').value = String(Date.now() % 4294967296);
  addSignKeys();
  selectOnFocus();
  for (const id of ['damageType', 'location', 'area', 'subArea', 'seed', 'ownDice']) {
    for (const event of ['input', 'change']) $(id).addEventListener(event, forgetLocation);
  }
  // A seed typed by hand starts the dice there.
  $('seed').addEventListener('input', () => { nextSeed = null; });
  // Any answer may change what the others ask.
  for (const event of ['input', 'change']) $('hit').addEventListener(event, showRows);
  $('locate').addEventListener('click', locate);
  $('nextHit').addEventListener('click', locate);
  $('resolve').addEventListener('click', resolve);
  $('simulate').addEventListener('click', simulate);
  $('giveRoll').addEventListener('click', giveRoll);
  $('roll').addEventListener('keydown', (event) => { if (event.key === 'Enter') { event.preventDefault(); giveRoll(); } });
  $('cancel').addEventListener('click', () => worker?.postMessage({ cancel: true }));
  $('hit').addEventListener('submit', (event) => event.preventDefault());
  offerOffline();
  try {
    const wasmBinary = await wasmBinaryInline();
    skada = await loadSkada({ wasmBinary, fightWasmBinary: fightWasmBinaryInline });
    fillMenus();
    forgetLocation();
    say('Klar.');
    loaded(skada); // the fight's part of the page starts then
  } catch (fault) {
    say(`Kunde inte starta: ${fault.message}`, true);
  }
}

// ---- What another part of the page may take of the form: the module once it is loaded, the hit's
// target (null for the plain hit; the location is forgotten, as the target's questions may
// differ), the rows shown again where its questions changed, and the form's own ways with a
// field and the status line.
let loaded = null;
window.skadaHitForm = Object.freeze({
  ready: new Promise((resolve) => { loaded = resolve; }),
  setTarget(given) {
    target = given;
    forgetLocation();
  },
  showRows, say, showFault, clearFaults, wholeNumber, seedTyped, addSignKeys, selectOnFocus,
});
start();
