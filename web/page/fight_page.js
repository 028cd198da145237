// The fight on the page: combatants, a hit on the chosen one through the form's two steps (what
// the fight knows of the defender is not asked), the running state as the console's screens show
// it, undo with a yes, change, remove, a new fight, and the fight file out and in. The rules and
// every text of the fight come from the module's fight; the file's bytes it gives after each
// change are kept in IndexedDB (fight_keep.js), and a hit is said to be saved only once they are.
// Its own room: of the hit's form (page.js) it takes `window.skadaHitForm` alone, and gives the
// form the chosen combatant as the hit's target.
'use strict';

const form = window.skadaHitForm;
const { say, showFault, clearFaults, wholeNumber, seedTyped } = form;
let skada = null; // the module, once the form has loaded it
let fight = null; // the module's fight, once open
let fightChanging = null; // the combatant the form below changes, or null for a new one
let fightAsking = null; // what the yes of the confirmation does
let targetId = 0; // the combatant the form's hit strikes, 0 for the plain hit

const kAbsorptionIds = [0, 1, 2, 3, 4, 5, 6].map((area) => `absorption${area}`);

const $ = (id) => document.getElementById(id);
const escapeHtml = (text) => String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
// The chosen combatant's id, or 0 for a hit outside the fight.
const struckId = () => Number($('struck').value);
const struckOf = () => fight.combatants().find(({ id }) => id === struckId());

function fightSay(text, fault = false) {
  $('fightStatus').textContent = text;
  $('fightStatus').setAttribute('role', fault ? 'alert' : 'status');
}

// The module's fight file kept after a change; `done` is said only once it is on the device.
async function keepFight(done) {
  fightSay('Sparar…');
  try {
    await fightKeep.write(fight.export());
    fightSay(done);
  } catch (fault) {
    fightSay(`Kunde inte spara på enheten: ${fault.message ?? fault}`, true);
    throw fault;
  }
}

// ---- What the page shows of the fight: the list of combatants and, with one chosen, its state.
function drawFight() {
  const list = fight.combatants();
  // The whole fight as `skada --fight=FILE --status` shows it.
  $('fightList').textContent = fight.status();
  const chosen = struckId();
  $('struck').innerHTML = `<option value="0">Utan strid</option>${list.map(({ id, name }) =>
    `<option value="${id}">${escapeHtml(name)}</option>`).join('')}`;
  $('struck').value = String(list.some(({ id }) => id === chosen) ? chosen : 0);
  for (const id of ['fightChange', 'fightRemove']) $(id).disabled = !struckId();
  // An undo only where the module's fight has a hit of the chosen one to take back.
  $('fightUndo').disabled = !(list.find(({ id }) => id === struckId())?.hits > 0);
  $('fightState').textContent = struckId() ? fight.state(struckId()).text : '';
  strikeChosen();
}

// The form's hit strikes the chosen combatant, whose questions may have changed with the fight.
function strikeChosen() {
  if (struckId() === targetId) {
    form.showRows();
    return;
  }
  targetId = struckId();
  form.setTarget(targetId ? targetOn(targetId) : null);
}

// ---- A hit on a combatant as the form's target: the fight draws the blow from its own dice, which
// carry on from hit to hit, or asks the game master's rolls; it asks what it does not know.
function targetOn(id) {
  return {
    questionsFor(answers, located) {
      const { strength, toughness, ...hit } = answers; // the defender's, which the fight knows
      // Until the blow lands the fight cannot say whether it keeps the armour there.
      return located ? fight.questionsFor(id, hit, located)
        : skada.questionsFor(answers).filter((name) => name in hit);
    },
    locate: (answers, askRoll) => (askRoll ? fight.locateWithOwnDice(id, answers, askRoll) : fight.locate(id, answers)),
    strike: (located, answers, askRoll) => fight.strike(id, answers, { located, ...(located.ownDice ? { askRoll } : {}) }),
    struck(hit) {
      drawFight();
      keepFight(hit.saved.trim()).catch(() => {}); // said in the fight's status line
    },
  };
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

// A change of the fight, then kept; what it says is said once it is on the device.
async function fightChangeThen(change) {
  let said;
  try {
    said = change();
  } catch (fault) {
    fightSay(String(fault.message ?? fault), true);
    return;
  }
  drawFight();
  try {
    await keepFight(said);
  } catch {
    // said in the fight's status line
  }
}

function fightUndo() {
  const id = struckId();
  // The console's question naming the hit it takes back, or why there is none.
  const last = fight.lastHit(id);
  if (last.hit === null) {
    fightSay(last.text.trimEnd());
    return;
  }
  const action = () => fightChangeThen(() => fight.undo(id, last.hit).text.trimEnd());
  action.refused = 'Ingenting ångrades.';
  confirmFight(last.text.trimEnd(), 'Ja, ångra den', action);
}

function fightRemove() {
  const c = struckOf();
  const hits = c.hits === 0 ? '' : c.hits === 1 ? ' och dess enda träff' : ` och alla dess ${c.hits} träffar`;
  const action = () => fightChangeThen(() => fight.remove(c.id).trimEnd());
  action.refused = 'Ingen togs bort.';
  confirmFight(`Ta bort ${c.name}${hits} ur striden? Filen behåller inget av det.`, 'Ja, ta bort', action);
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
  const made = await skada.openFight({ seed });
  fight?.close();
  fight = made;
  $('fightImportChosen').textContent = 'Ingen fil vald.';
  await showOtherFight(`En ny strid, startvärde ${seed}.`);
}

// Another fight in place of the last, shown with no one chosen and kept.
async function showOtherFight(said) {
  $('struck').value = '0';
  targetId = 0;
  form.setTarget(null);
  combatantForm(null);
  drawFight();
  try {
    await keepFight(said);
  } catch {
    // said in the fight's status line
  }
}
function fightAnew() {
  if (fight.combatants().length === 0) {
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
  fightChanging = combatant ?? null;
  $('combatantLegend').textContent = combatant ? `Ändra ${combatant.name}` : 'Ny stridande';
  $('combatantName').disabled = Boolean(combatant);
  $('combatantName').value = combatant?.name ?? '';
  $('combatantStrength').value = String(combatant?.strength ?? 10);
  $('combatantToughness').value = String(combatant?.toughness ?? 10);
  kAbsorptionIds.forEach((id, area) => { $(id).value = combatant?.armour[area] ?? ''; });
  $('combatantSave').textContent = combatant ? 'Spara ändringen' : 'Lägg till';
  $('combatantCancel').hidden = !combatant;
}

// The form's combatant; an empty absorption keeps none, so the hit asks the armour there.
function combatantTyped() {
  const armour = kAbsorptionIds.map((id) => {
    const text = $(id).value.trim();
    const value = text === '' ? -1 : wholeNumber(id, -1);
    return value === -1 ? null : value; // -1 keeps none, as in the console
  });
  return { name: $('combatantName').value, strength: wholeNumber('combatantStrength'),
    toughness: wholeNumber('combatantToughness'), armour };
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
  let added = null;
  await fightChangeThen(() => {
    if (changing) return fight.change(changing.id, typed).trimEnd();
    added = fight.add(typed);
    return added.existed ? `${added.name} finns redan i striden.` : `${added.name} är med i striden.`;
  });
  combatantForm(null);
  // The one just added or changed is the one struck next.
  const chosen = added?.id ?? changing?.id;
  if (chosen !== undefined) {
    $('struck').value = String(chosen);
    drawFight();
  }
}

// ---- The fight file out and in.
function exportFight() {
  const url = URL.createObjectURL(new Blob([fight.export()], { type: 'application/vnd.sqlite3' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fight.name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

// A fight's file taken in place of this one; refused (with the console's words for it, the
// fight on the page as it was) where it is not a fight, is newer or damaged.
async function importFight(file) {
  $('fightImportChosen').textContent = `Vald fil: ${file.name}`;
  const bytes = new Uint8Array(await file.arrayBuffer());
  try {
    fight.import(bytes, { name: file.name });
  } catch (fault) {
    fightSay(String(fault.text ?? fault.message ?? fault).trimEnd(), true);
    return;
  }
  await showOtherFight(`Striden i ${file.name} är öppnad.`);
}

// ---- Start: the kept fight opened, or a new one; the form's steps go to the fight while a
// combatant is chosen.
async function startFight(loaded) {
  skada = loaded;
  if (typeof skada.openFight !== 'function') return;
  let bytes = null;
  try {
    bytes = await fightKeep.read();
    fight = await skada.openFight({ ...(bytes ? { bytes } : {}), seed: seedTyped() });
  } catch (fault) {
    // Said in the page's status line: the fight's section, and its own line, stay hidden.
    say(`Striden kunde inte öppnas: ${String(fault.text ?? fault.message ?? fault).trimEnd()}`, true);
    return;
  }
  // An absorption is mostly a small whole number, so the digits' keypad (inputmode numeric) comes
  // up; the console takes -1 (nothing kept), for which that keypad has no minus on every phone
  // (none on iOS, nor with inputmode decimal; type=number brings a keyboard of punctuation there,
  // steps the value on a scroll and gives no text for what it cannot read), so the field has the
  // page's sign key, as every field of the form that takes a minus has.
  $('absorptionRows').innerHTML = kAbsorptionIds.map((id, area) =>
    `<div class="row"><label for="${id}">Absorbering på ${escapeHtml(skada.rules.bodyAreas[area].name)}</label>` +
    `<span class="entry"><input id="${id}" class="signed" inputmode="numeric" autocomplete="off" placeholder="inget sparat"></span></div>`).join('');
  const absorptions = kAbsorptionIds.map($);
  form.addSignKeys(absorptions);
  form.selectOnFocus(absorptions);
  combatantForm(null);
  drawFight();
  $('struckRow').hidden = false;
  $('fight').hidden = false;
  $('struck').addEventListener('change', drawFight);
  $('fightUndo').addEventListener('click', fightUndo);
  $('fightRemove').addEventListener('click', fightRemove);
  $('fightChange').addEventListener('click', () => {
    combatantForm(struckOf());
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
  fightSay(bytes ? 'Striden på enheten är öppnad.' : 'En ny strid.');
}

// The page's part begins once the form has loaded the module.
form.ready.then(startFight);
