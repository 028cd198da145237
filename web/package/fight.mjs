// The fight in the package: the console's fight layer and its SQLite file, compiled into the
// module. The fight lives in the module's memory as the bytes of the same file the console
// writes (`skada --fight=FILE --status --json` reads an export with the same state); under Node
// it may be kept in a file on disk, each change written whole beside it and renamed into place.
// See README.md for the interface; skada.mjs hands this file what it needs of the module.

// The module's store statuses, as a refusal names them.
const kStoreStatus = ['ok', 'notAFight', 'newerVersion', 'cannotWrite', 'failed', 'damaged', 'missing', 'linked', 'replaced',
  'forbidden', 'nameTooLong', 'gone'];
const kRefused = 20;
const kRollsEnded = 21;
const kAnswersLeft = 22;
const kNoCombatant = 23;
const kNotTheLast = 24;
const kText = 0;
const kTranscript = 1;
const kRecord = 2;
const kBodyAreas = 7;
// The answers the fight gives itself: the defender's, and the armour where it is stored.
const kKnownAnswers = ['strength', 'toughness'];
const kArmourAnswers = ['armour', 'absorption'];

/**
 * A fight's file or change the fight will not take, with the console's own words.
 * `kind` is 'notAFight', 'newerVersion', 'damaged', 'cannotWrite', 'failed' or 'missing'
 * (the store's), or 'refused' (a name, a hit to undo); `text` is the console's message, whole.
 */
export class FightRefusal extends Error {
  constructor(kind, text) {
    super(text.trimEnd());
    this.name = 'FightRefusal';
    this.kind = kind;
    this.text = text;
  }
}

const underNode = () => typeof process === 'object' && typeof process.versions?.node === 'string';

function randomSeed() {
  const seed = new Uint32Array(1);
  globalThis.crypto.getRandomValues(seed);
  return seed[0];
}

function bytesOf(bytes) {
  if (bytes instanceof Uint8Array) return bytes;
  if (bytes instanceof ArrayBuffer) return new Uint8Array(bytes);
  if (ArrayBuffer.isView(bytes)) return new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  throw new TypeError('skada: a fight\'s file is a Uint8Array or an ArrayBuffer');
}

function checkedNumber(value, what, lowest, highest) {
  if (typeof value !== 'number' || !Number.isInteger(value) || value < lowest || value > highest) {
    throw new RangeError(`skada: ${what} must be a whole number from ${lowest} to ${highest}, not ${JSON.stringify(value)}`);
  }
  return value;
}

/**
 * Opens a fight (see README.md): `tools` come from skada.mjs.
 * @param {object} tools
 * @param {{seed?: number, bytes?: Uint8Array|ArrayBuffer, name?: string, file?: string}} [options]
 */
export async function openFight(tools, options = {}) {
  const { core, rules, answersFor, put, valuesAt, withOwnDice, locatedOf, kNumbers } = tools;
  const { seed = randomSeed(), file } = options;
  checkedNumber(seed, 'the seed', 0, rules.highestSeed);
  let name = options.name ?? file ?? 'strid.skada';
  if (typeof name !== 'string' || name === '') throw new TypeError('skada: a fight\'s name is a text');

  // Under Node, a fight on disk: read as it is at the open, each change written whole to a
  // temporary file beside it and renamed into place, so the file is always one whole fight.
  let fs = null;
  let bytes = options.bytes === undefined ? null : bytesOf(options.bytes);
  if (file !== undefined) {
    if (!underNode()) throw new TypeError('skada: a fight on a file needs Node');
    if (options.bytes !== undefined) throw new TypeError('skada: a fight opens from a file or from bytes, not both');
    fs = await import('node:fs');
    try {
      bytes = new Uint8Array(fs.readFileSync(file));
    } catch (fault) {
      if (fault.code !== 'ENOENT') throw fault;
    }
    if (bytes?.length === 0) bytes = null; // an empty file is a new fight, as in the console
  }

  const textOf = (result, which) =>
    core.UTF8ToString(core._skada_fight_text(result, which), core._skada_fight_text_size(result, which));
  const bytesFrom = (result) =>
    core.HEAPU8.slice(core._skada_fight_text(result, kText), core._skada_fight_text(result, kText) + core._skada_fight_text_size(result, kText));
  // What a call left, read and let go; a refusal is thrown with its text.
  function taken(result, read = () => undefined) {
    try {
      const status = core._skada_fight_status_of(result);
      if (status === kNoCombatant) throw new RangeError('skada: no combatant of that id in the fight');
      if (status === kAnswersLeft) throw new TypeError('skada: the answers do not answer the questions of the hit');
      if (status === kRollsEnded) throw new Error('skada: the own dice stopped before the hit was whole');
      if (status !== 0 && status !== kRefused && status !== kNotTheLast) {
        throw new FightRefusal(kStoreStatus[status] ?? 'failed', textOf(result, kText));
      }
      return read(result, status);
    } finally {
      core._skada_fight_result_end(result);
    }
  }
  function opened(from, startSeed, as) {
    const at = from ? core._malloc(Math.max(from.length, 1)) : 0;
    const nameAt = core._malloc(core.lengthBytesUTF8(as) + 1);
    try {
      if (from) core.HEAPU8.set(from, at);
      core.stringToUTF8(as, nameAt, core.lengthBytesUTF8(as) + 1);
      return taken(core._skada_fight_open(at, from ? from.length : 0, from ? 1 : 0, startSeed, nameAt),
        (result) => core._skada_fight_of(result));
    } finally {
      if (at) core._free(at);
      core._free(nameAt);
    }
  }

  let fight = opened(bytes, seed, name);
  const exported = () => taken(core._skada_fight_export(fight), bytesFrom);
  function written() {
    if (!fs) return;
    const temporary = `${file}.${process.pid}.tmp`;
    fs.writeFileSync(temporary, exported());
    fs.renameSync(temporary, file);
  }
  written();

  const combatants = () => taken(core._skada_fight_combatants(fight), (result) => JSON.parse(textOf(result, kText)));
  function combatant(id) {
    checkedNumber(id, 'a combatant\'s id', 1, Number.MAX_SAFE_INTEGER);
    const found = combatants().find((c) => c.id === id);
    if (!found) throw new RangeError(`skada: no combatant ${id} in the fight`);
    return found;
  }
  // The seven body areas' absorption (the head first), -1 where none is stored, in the module.
  function withArmour(armour, call) {
    if (armour !== undefined && (!Array.isArray(armour) || armour.length !== kBodyAreas)) {
      throw new TypeError('skada: armour is an array of 7 absorptions (null where none is stored)');
    }
    const at = core._malloc(4 * kBodyAreas);
    try {
      for (let i = 0; i < kBodyAreas; ++i) {
        const value = armour?.[i] ?? null;
        core.HEAP32[(at >> 2) + i] = value === null ? -1 : checkedNumber(value, 'an absorption', 0, 2147483647);
      }
      return call(at);
    } finally {
      core._free(at);
    }
  }
  const kInt32 = [-2147483648, 2147483647];

  // The answers of a hit on `c` with what the fight knows given: as the console's fight asks.
  function hitAnswers(c, answers, subArea) {
    if (answers === null || typeof answers !== 'object') throw new TypeError('skada: the answers must be an object');
    const area = rules.subAreas.find((s) => s.number === subArea)?.bodyArea;
    const storedArmour = area === undefined ? null : c.armour[area - 1];
    const known = storedArmour === null ? kKnownAnswers : [...kKnownAnswers, ...kArmourAnswers];
    // Strength and toughness are always the fight's; an armour answer is taken only where none is
    // stored, for a caller that strikes in one step cannot know beforehand where the blow lands.
    for (const answer of kKnownAnswers) {
      if (answer in answers) throw new TypeError(`skada: answer '${answer}' is the fight's own, for ${c.name}`);
    }
    const full = { ...answers, strength: c.strength, toughness: c.toughness };
    if (storedArmour !== null) Object.assign(full, { armour: 1, absorption: storedArmour });
    const checked = answersFor(full);
    return { ...checked, asked: checked.asked.filter((answer) => !known.includes(answer)) };
  }
  const locating = (answers) =>
    Object.fromEntries(Object.entries(answers ?? {}).filter(([answer]) => rules.answers.indexOf(answer) < rules.locatingAnswers));

  function locate(id, answers) {
    combatant(id);
    const checked = answersFor(answers, true);
    const from = core._skada_fight_seed(fight) >>> 0;
    return locatedOf(core._skada_locate(valuesAt, put(checked), 0, from), checked, false, from);
  }
  async function locateWithOwnDice(id, answers, askRoll) {
    combatant(id);
    const checked = answersFor(answers, true);
    const call = () => Promise.resolve(core.ccall('skada_locate', 'number', kNumbers.slice(0, 4), [valuesAt, put(checked), 1, 0], { async: true }));
    return locatedOf(await withOwnDice(askRoll, call), checked, true, 0);
  }

  function hitFrom(result) {
    const transcript = textOf(result, kTranscript);
    const reportAt = core._skada_fight_report_at(result);
    const recordText = textOf(result, kRecord);
    return {
      hit: core._skada_fight_number(result),
      transcript,
      report: new TextDecoder().decode(new TextEncoder().encode(transcript).slice(reportAt)),
      saved: textOf(result, kText),
      recordText,
      record: JSON.parse(recordText),
    };
  }
  async function strike(id, answers, { askRoll, located } = {}) {
    const c = combatant(id);
    const ownDice = askRoll !== undefined || located?.ownDice === true;
    const rest = { ...answers };
    if (located) {
      for (const answer of Object.keys(rest)) {
        if (answer in located.answers) throw new TypeError(`skada: answer '${answer}' was given when the blow was located`);
      }
    } else {
      for (const answer of Object.keys(locating(answers))) delete rest[answer];
    }
    const where = located ?? (ownDice ? await locateWithOwnDice(id, locating(answers), askRoll) : locate(id, locating(answers)));
    if (!ownDice && where.seed !== core._skada_fight_seed(fight) >>> 0) {
      throw new Error('skada: the blow was located before the fight\'s last hit: locate it again');
    }
    const checked = hitAnswers(c, { ...where.answers, ...rest }, where.subArea.number);
    const rolls = where.rolls ?? [];
    const rollsAt = core._malloc(8 * Math.max(rolls.length, 1));
    core.HEAPF64.set(rolls, rollsAt >> 3);
    const args = [fight, id, valuesAt, put(checked), ownDice ? 1 : 0, where.subArea.number, where.areaDraw ?? -1,
      where.subAreaDraw ?? -1, ownDice ? 0 : where.nextSeed, rollsAt, rolls.length];
    try {
      const result = ownDice
        ? await withOwnDice(askRoll, () => Promise.resolve(core.ccall('skada_fight_strike', 'number', kNumbers, args, { async: true })))
        : core._skada_fight_strike(...args);
      const hit = taken(result, hitFrom);
      written();
      return hit;
    } finally {
      core._free(rollsAt);
    }
  }

  function lastHit(id) {
    combatant(id);
    return taken(core._skada_fight_undo(fight, id, 0, 0), (result, status) =>
      ({ hit: status === kRefused ? null : core._skada_fight_number(result), text: textOf(result, kText) }));
  }

  /** The fight: see README.md. Every change is made whole in the file, or not at all. */
  return {
    /** The name the refusals give the file. */
    get name() {
      return name;
    },
    /** The generator's state: the seed the next drawn hit is kept with. */
    get seed() {
      return core._skada_fight_seed(fight) >>> 0;
    },
    /** Every combatant: id, name, strength, toughness, armour (7, null where none), hits and sums. */
    combatants,
    /** Adds a combatant; a name already in the fight (in whatever case) is that one: existed. */
    add({ name: combatantName, strength, toughness, armour } = {}) {
      if (typeof combatantName !== 'string') throw new TypeError('skada: a combatant\'s name is a text');
      checkedNumber(strength, 'strength', ...kInt32);
      checkedNumber(toughness, 'toughness', ...kInt32);
      const nameAt = core._malloc(core.lengthBytesUTF8(combatantName) + 1);
      try {
        core.stringToUTF8(combatantName, nameAt, core.lengthBytesUTF8(combatantName) + 1);
        const added = withArmour(armour, (at) => taken(core._skada_fight_add(fight, nameAt, strength, toughness, at),
          (result, status) => {
            if (status === kRefused) throw new FightRefusal('refused', textOf(result, kText));
            return { id: core._skada_fight_number(result), existed: core._skada_fight_existed(result) === 1 };
          }));
        if (!added.existed) written();
        return { ...combatant(added.id), existed: added.existed };
      } finally {
        core._free(nameAt);
      }
    },
    /** Changes a combatant's strength, toughness and stored armour; the console's words for it. */
    change(id, { strength, toughness, armour } = {}) {
      const c = combatant(id);
      const text = withArmour(armour === undefined ? c.armour : armour, (at) => taken(core._skada_fight_change(fight, id,
        checkedNumber(strength ?? c.strength, 'strength', ...kInt32),
        checkedNumber(toughness ?? c.toughness, 'toughness', ...kInt32), at), (result) => textOf(result, kText)));
      written();
      return text;
    },
    /** Takes a combatant and all its hits out of the fight; the console's words for it. */
    remove(id) {
      combatant(id);
      const text = taken(core._skada_fight_remove(fight, id), (result) => textOf(result, kText));
      written();
      return text;
    },
    /** The hit an undo would take back and the question that names it; hit null (and why) where none. */
    lastHit,
    /** Takes back the last hit on a combatant (only `hit`, where given, if it is still the last). */
    undo(id, hit) {
      const last = lastHit(id);
      if (last.hit === null) return last;
      const only = hit ?? last.hit;
      const undone = taken(core._skada_fight_undo(fight, id, 1, only), (result, status) =>
        ({ hit: status === 0 ? core._skada_fight_number(result) : null, text: textOf(result, kText) }));
      if (undone.hit !== null) written();
      return undone;
    },
    /** The names of the answers a hit on `id` still needs, those the fight knows left out. */
    questionsFor(id, answers, located) {
      const c = combatant(id);
      const where = located ?? locate(id, locating(answers));
      return hitAnswers(c, { ...where.answers, ...answers }, where.subArea.number).asked;
    },
    /** Where a blow lands, drawn from the fight's generator as it is now (the first step of a hit). */
    locate,
    /** The same with the game master's own dice, each roll awaited from `askRoll`. */
    locateWithOwnDice,
    /** One hit on `id`, resolved once, saved; drawn from the fight's generator, or own dice with askRoll. */
    strike,
    /** A combatant's running state: the screen's text (everything that lasts, folded) and its JSON. */
    state(id) {
      combatant(id);
      const text = taken(core._skada_fight_state(fight, id, 0), (result) => textOf(result, kText));
      const jsonText = taken(core._skada_fight_state(fight, id, 1), (result) => textOf(result, kText));
      return { text, jsonText, json: JSON.parse(jsonText) };
    },
    /** The whole fight as `skada --fight=FILE --status` prints it; with json, as --status --json. */
    status({ json = false } = {}) {
      return taken(core._skada_fight_status(fight, json ? 1 : 0), (result) => textOf(result, kText));
    },
    /** The bytes of the fight's file, as the console writes it. */
    export: exported,
    /** Takes the fight from a fight's file made by the console or exported; a refusal leaves this one as it was. */
    import(fileBytes, { name: importedName = name, seed: importedSeed = core._skada_fight_seed(fight) >>> 0 } = {}) {
      checkedNumber(importedSeed, 'the seed', 0, rules.highestSeed);
      const other = opened(bytesOf(fileBytes), importedSeed, importedName);
      core._skada_fight_close(fight);
      fight = other;
      name = importedName;
      written();
    },
    /** Lets the fight go (its file on disk stays). */
    close() {
      core._skada_fight_close(fight);
      fight = 0;
    },
  };
}
