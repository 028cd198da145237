// The fight on the page: combatants, a hit on the chosen one through the form's two steps (what
// the fight knows of the defender is not asked), the running state as the console's screens show
// it, undo with a yes, change, remove, a new fight, and the fight file out and in. The rules and
// every text of the fight come from the module's fight; the file's bytes it gives after each
// change are kept in IndexedDB (fight_keep.js), and a hit is said to be saved only once they are.
'use strict';

let fight = null; // the module's fight, once open
let fightLocated = null; // the first step of a hit on a combatant, as the fight located it
let fightChanging = null; // the combatant the form below changes, or null for a new one
let fightAsking = null; // what the yes of the confirmation does

const kAbsorptionIds = [0, 1, 2, 3, 4, 5, 6].map((area) => `absorption${area}`);
const struckName = () => $('struck').value;

function fightSay(text, fault = false) {
  $('fightStatus').textContent = text;
  $('fightStatus').setAttribute('role', fault ? 'alert' : 'status');
}

// The module's fight file kept after a change; `done` is said only once it is on the device.
async function keepFight(done) {
  fightSay('Sparar…');
  try {
    const began = performance.now();
    await fightKeep.write(fight.export());
    window.skadaFightSavedIn = performance.now() - began; // for bench/page_fight.py
    fightSay(done);
    window.skadaFightSaves = (window.skadaFightSaves ?? 0) + 1;
  } catch (fault) {
    fightSay(`Kunde inte spara på enheten: ${fault.message ?? fault}`, true);
    throw fault;
  }
}

// ---- What the page shows of the fight: the list of combatants and, with one chosen, its state.
function drawFight() {
  const began = performance.now();
  const { text, list } = fight.combatants();
  $('fightList').textContent = text;
  const chosen = struckName();
  $('struck').innerHTML = `<option value="">Ingen: en träff utan strid</option>${list.map(({ name }) =>
    `<option value="${escapeHtml(name)}">${escapeHtml(name)}</option>`).join('')}`;
  $('struck').value = list.some(({ name }) => name === chosen) ? chosen : '';
  for (const id of ['fightUndo', 'fightChange', 'fightRemove']) $(id).disabled = !struckName();
  $('fightState').textContent = struckName() ? fight.state(struckName()) : '';
  fightRows();
  window.skadaFightDrawnIn = performance.now() - began; // for bench/page_fight.py
}

// A hit on a combatant asks neither strength nor toughness, nor the armour where it is stored.
function fightRows() {
  const inFight = struckName() !== '';
  for (const id of ['strength', 'toughness']) $(id).closest('.row').hidden = inFight;
  const armourKnown = inFight && fightLocated && !fightLocated.asks.includes('armour');
  $('armour').closest('.row').hidden = armourKnown;
  $('armourQuestion').hidden = armourKnown;
  if (armourKnown) $('absorptionRow').hidden = true;
}

function forgetFightLocation() {
  fightLocated = null;
  fightRows();
}

// ---- A hit on the chosen combatant: the fight draws the blow from its own dice, which carry on
// from hit to hit, or asks the game master's rolls.
async function fightLocate() {
  if (askingRoll) return;
  clearFaults();
  clearReport();
  forgetLocation();
  forgetFightLocation();
  try {
    const ownDice = $('ownDice').checked;
    fightLocated = await fight.locate(struckName(), firstStepAnswers(), ownDice ? askOnPage : undefined);
    $('armourQuestion').textContent = asked(fightLocated.armourQuestion);
    $('step2').disabled = false;
    fightRows();
    $('armourQuestion').scrollIntoView({ block: 'nearest' });
    (fightLocated.asks.includes('armour') ? $('armour') : $('damage')).focus();
    say(`Träffen landar på ${fightLocated.subArea.name}.`);
  } catch (fault) {
    forgetFightLocation();
    showFault(fault);
  }
}

// The second step's answers that the fight asks.
function fightAnswers(asks) {
  const all = secondStepAnswers();
  return Object.fromEntries(asks.filter((name) => name in all).map((name) => [name, all[name]]));
}

async function fightStrike() {
  if (!fightLocated || askingRoll) return;
  clearFaults();
  clearReport();
  const spot = fightLocated;
  let hit;
  try {
    hit = await fight.strike(spot, fightAnswers(spot.asks), spot.ownDice ? askOnPage : undefined);
  } catch (fault) {
    showFault(fault);
    return;
  }
  forgetLocation();
  forgetFightLocation();
  showHit(hit);
  drawFight();
  say('Träffen är slagen.');
  try {
    await keepFight(hit.saved);
  } catch {
    // said in the fight's status line
  }
}

// ---- Undo, change, remove and a new fight, each after a yes where the console asks one.
function confirmFight(question, yes, action) {
  $('fightQuestion').textContent = question;
  $('fightYes').textContent = yes;
  fightAsking = action;
  $('fightConfirm').hidden = false;
  $('fightYes').focus();
}
function answerFight(yes) {
  const action = fightAsking;
  fightAsking = null;
  $('fightConfirm').hidden = true;
  if (yes && action) action();
  else if (action) fightSay(action.refused);
}

async function fightChangeThen(change, done) {
  let said;
  try {
    said = change();
  } catch (fault) {
    fightSay(String(fault.message ?? fault), true);
    return;
  }
  drawFight();
  try {
    await keepFight(said ?? done);
  } catch {
    // said in the fight's status line
  }
}

function fightUndo() {
  const last = fight.lastHit(struckName());
  if (!last) {
    fightSay(last === null ? fight.nothingToUndo(struckName()) : '');
    return;
  }
  const name = struckName();
  const action = () => fightChangeThen(() => fight.undo(name, last.number));
  action.refused = 'Ingenting ångrades.';
  confirmFight(last.question, 'Ja, ångra den', action);
}

function fightRemove() {
  const name = struckName();
  const question = fight.removeQuestion(name);
  const action = () => fightChangeThen(() => fight.remove(name));
  action.refused = 'Ingen togs bort.';
  confirmFight(question, 'Ja, ta bort', action);
}

// A new fight, its dice seeded from the seed field; one with combatants only after a yes, since
// the device keeps one fight.
async function openNewFight() {
  let seed;
  try {
    seed = seedTyped();
  } catch (fault) {
    showFault(fault);
    return;
  }
  const made = await window.skada.openFight({ seed });
  fight?.close?.();
  fight = made;
  $('struck').value = '';
  forgetLocation();
  forgetFightLocation();
  combatantForm(null);
  drawFight();
  try {
    await keepFight(`En ny strid, startvärde ${seed}.`);
  } catch {
    // said in the fight's status line
  }
}
function fightAnew() {
  if (fight.combatants().list.length === 0) {
    openNewFight();
    return;
  }
  const action = openNewFight;
  action.refused = 'Striden fortsätter.';
  confirmFight('Börja en ny strid? Den här striden finns då inte kvar på enheten: spara den som fil först om den ska finnas kvar.',
    'Ja, börja en ny strid', action);
}

// ---- The combatant's form: a new one, or the chosen one changed.
function combatantForm(combatant) {
  fightChanging = combatant;
  $('combatantLegend').textContent = combatant ? `Ändra ${combatant.name}` : 'Ny stridande';
  $('combatantName').disabled = Boolean(combatant);
  $('combatantName').value = combatant?.name ?? '';
  $('combatantStrength').value = String(combatant?.strength ?? 10);
  $('combatantToughness').value = String(combatant?.toughness ?? 10);
  kAbsorptionIds.forEach((id, area) => { $(id).value = combatant?.absorption[area] ?? ''; });
  $('combatantSave').textContent = combatant ? 'Spara ändringen' : 'Lägg till';
  $('combatantCancel').hidden = !combatant;
}

function combatantTyped() {
  const absorption = kAbsorptionIds.map((id) => ($(id).value.trim() === '' ? null : wholeNumber(id)));
  return { name: $('combatantName').value, strength: wholeNumber('combatantStrength'),
    toughness: wholeNumber('combatantToughness'), absorption };
}

async function saveCombatant() {
  clearFaults();
  let typed;
  try {
    typed = combatantTyped();
  } catch (fault) {
    showFault(fault);
    return;
  }
  const changing = fightChanging;
  await fightChangeThen(() => (changing ? fight.change({ ...typed, name: changing.name }) : fight.add(typed)));
  if (!changing && $('fightStatus').getAttribute('role') === 'status') {
    drawFight();
    $('struck').value = fight.combatants().list.find((c) => c.name.toLowerCase() === typed.name.toLowerCase())?.name ?? '';
  }
  combatantForm(null);
  drawFight();
}

// ---- The fight file out and in.
function exportFight() {
  const url = URL.createObjectURL(new Blob([fight.export()], { type: 'application/vnd.sqlite3' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = 'strid.skada';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

async function importFight(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  try {
    fight.import(bytes);
  } catch (fault) {
    fightSay(String(fault.message ?? fault), true);
    return;
  }
  $('struck').value = '';
  drawFight();
  try {
    await keepFight(`Striden i ${file.name} är öppnad.`);
  } catch {
    // said in the fight's status line
  }
}

// ---- Start: the kept fight opened, or a new one; the form's steps go to the fight while a
// combatant is chosen.
async function startFight() {
  if (typeof window.skada?.openFight !== 'function') return;
  const began = performance.now();
  try {
    const bytes = await fightKeep.read();
    fight = await window.skada.openFight({ bytes: bytes ?? undefined, seed: seedTyped() });
  } catch (fault) {
    fightSay(`Striden kunde inte öppnas: ${fault.message ?? fault}`, true);
    return;
  }
  const form = kAbsorptionIds.map((id, area) =>
    `<div class="row"><label for="${id}">Absorbering på ${escapeHtml(rules().bodyAreas[area].name ?? rules().bodyAreas[area])}</label>` +
    `<span class="entry"><input id="${id}" class="signed" inputmode="numeric" placeholder="inget sparat"></span></div>`);
  $('absorptionRows').innerHTML = form.join('');
  combatantForm(null);
  drawFight();
  $('struckRow').hidden = false;
  $('fight').hidden = false;
  // A click on the steps' buttons while a combatant is chosen is the fight's.
  document.addEventListener('click', (event) => {
    if (!struckName()) return;
    const id = event.target.closest('button')?.id;
    const action = { locate: fightLocate, nextHit: fightLocate, resolve: fightStrike }[id];
    if (!action) return;
    event.stopPropagation();
    action();
  }, true);
  $('struck').addEventListener('change', () => { forgetLocation(); forgetFightLocation(); drawFight(); });
  for (const id of ['damageType', 'location', 'area', 'subArea', 'ownDice']) {
    $(id).addEventListener('change', forgetFightLocation);
  }
  $('fightUndo').addEventListener('click', fightUndo);
  $('fightRemove').addEventListener('click', fightRemove);
  $('fightChange').addEventListener('click', () => {
    combatantForm(fight.combatants().list.find(({ name }) => name === struckName()));
    $('combatantStrength').focus();
  });
  $('fightNew').addEventListener('click', fightAnew);
  $('fightYes').addEventListener('click', () => answerFight(true));
  $('fightNo').addEventListener('click', () => answerFight(false));
  $('combatantSave').addEventListener('click', saveCombatant);
  $('combatantCancel').addEventListener('click', () => combatantForm(null));
  $('fightExport').addEventListener('click', exportFight);
  $('fightImport').addEventListener('change', () => {
    const [file] = $('fightImport').files;
    if (file) importFight(file).finally(() => { $('fightImport').value = ''; });
  });
  window.skadaFightReadyIn = performance.now() - began; // for bench/page_fight.py
  window.skadaFightReadyAt = performance.now();
  fightSay(bytes ? 'Striden på enheten är öppnad.' : 'En ny strid.');
}

// The page's part begins once the module is loaded, which may be before or after this script runs.
if (window.skadaReadyAt !== undefined) startFight();
else window.addEventListener('skada-ready', startFight, { once: true });
