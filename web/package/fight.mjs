// The fight in the package: the console's fight layer and its SQLite file, compiled into the
// module. The fight lives in the module's memory as the bytes of the same file the console
// writes (`skada --fight=FILE --status --json` reads an export with the same state); under Node
// it may be kept in a file on disk, each change written whole beside it and renamed into place,
// only while the file is still the one it last read or wrote. See README.md for the interface;
// skada.mjs hands this file what it needs of the module.

// The faults of a fight's file on disk, by the names of the module's statuses for them.
const [kBesideIt, kChanged, kRemoved, kLinked] = ['openElsewhere', 'changedElsewhere', 'removedElsewhere', 'linkedElsewhere'];
const [kOpening, kChange] = [0, 1];

/**
 * A fight's file or change the fight will not take, with the console's own words.
 * `kind` is 'notAFight', 'newerVersion', 'damaged', 'cannotWrite', 'failed' or 'missing'
 * (the store's), 'refused' (a name, a hit to undo), or for a fight on disk 'openElsewhere',
 * 'changedElsewhere', 'removed' or 'linked'; `text` is the message, whole.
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

// The files SQLite keeps beside a fight's file while it has the file open, and leaves there when
// stopped midway: where one is there, the file's bytes alone may not be the fight.
const kBeside = ['-wal', '-shm', '-journal'];

// A fight's file on disk that the console may open too. Node has no byte-range locks to take part
// in SQLite's, so the package keeps off the file instead: it reads it only with nothing of
// SQLite's beside it, and writes a change only while the file is still the one it last read or
// wrote (the same file, its only name, the same bytes, nothing beside it), whole to a temporary
// file beside it, synced, looked at once more and renamed into place; a fight that was no file
// is linked into place, so that a file made there meanwhile is never replaced. `refuse(fault,
// moment, beside)` throws the FightRefusal of a fault. What is left: a console that opens the
// file between the last look and the rename has the file of before, which the rename unlinks.
function fightFileOnDisk(fs, file, refuse) {
  let known = null; // what was last read or written: { bytes, dev, ino, mode }, bytes null for no file

  const besideIt = () => kBeside.find((ending) => fs.lstatSync(file + ending, { throwIfNoEntry: false }) !== undefined);
  // The file as it is now: null where there is none, else its bytes and what it is.
  function now() {
    let fd;
    try {
      fd = fs.openSync(file, fs.constants.O_RDONLY | (fs.constants.O_NONBLOCK ?? 0));
    } catch (fault) {
      if (fault.code === 'ENOENT') return null;
      throw fault;
    }
    try {
      const stat = fs.fstatSync(fd, { bigint: true });
      return { stat, bytes: stat.isFile() ? new Uint8Array(fs.readFileSync(fd)) : null };
    } finally {
      fs.closeSync(fd);
    }
  }
  // The first fault of the file against what is known of it, or undefined. What lies beside it
  // is looked at first, for the console that has it open has changed it too, and again last: the
  // latest look before a rename.
  function faultOf() {
    const first = besideIt();
    if (first !== undefined) return { fault: kBesideIt, beside: first };
    const found = now();
    if (found === null && known.bytes !== null) return { fault: kRemoved };
    if (found !== null) {
      if (known.bytes === null || found.stat.dev !== known.dev || found.stat.ino !== known.ino || found.bytes === null) {
        return { fault: kChanged };
      }
      if (found.stat.nlink > 1n) return { fault: kLinked };
      if (Buffer.compare(found.bytes, known.bytes) !== 0) return { fault: kChanged };
    }
    const beside = besideIt();
    return beside === undefined ? undefined : { fault: kBesideIt, beside };
  }
  function refused(moment) {
    const found = faultOf();
    if (found) refuse(found.fault, moment, found.beside ?? '');
  }
  function syncFolder() {
    const slash = Math.max(file.lastIndexOf('/'), file.lastIndexOf('\\'));
    let fd;
    try {
      fd = fs.openSync(slash < 0 ? '.' : file.slice(0, slash + 1), 'r');
      fs.fsyncSync(fd);
    } catch (fault) {
      // A system that cannot sync a folder (Windows) has the rename on disk by its own means.
      if (!['EISDIR', 'EPERM', 'EINVAL', 'EBADF', 'EACCES'].includes(fault.code)) throw fault;
    } finally {
      if (fd !== undefined) fs.closeSync(fd);
    }
  }

  return {
    /** The file's bytes as the fight opens: null where there is none, or it is empty (a new fight). */
    read() {
      const first = besideIt();
      if (first !== undefined) refuse(kBesideIt, kOpening, first);
      const found = now();
      if (found?.stat.nlink > 1n) refuse(kLinked, kOpening, '');
      // Looked at again after the read: a console that opened the file meanwhile may be changing it.
      const after = besideIt();
      if (after !== undefined) refuse(kBesideIt, kOpening, after);
      known = found === null || found.bytes === null
        ? { bytes: null }
        : { bytes: found.bytes, dev: found.stat.dev, ino: found.stat.ino, mode: Number(found.stat.mode & 0o7777n) };
      if (found !== null && found.bytes === null) return fs.readFileSync(file); // not a file: as Node reads it
      return found === null || found.bytes.length === 0 ? null : found.bytes;
    },
    /** Refuses at once where the file is no longer the one last read or written. */
    refused,
    /** The bytes last read or written. */
    get bytes() {
      return known.bytes;
    },
    /**
     * `bytes` written whole in the file's place, or a refusal with nothing written (looked at
     * before the change by `refused`, or at the open by `read`, and again here before the rename).
     */
    write(bytes, moment) {
      const temporary = `${file}.${process.pid}-${randomSeed().toString(16)}.tmp`;
      const fd = fs.openSync(temporary, 'wx', known.mode ?? 0o666);
      let placed = false;
      let linked = false;
      try {
        let stat;
        try {
          fs.writeFileSync(fd, bytes);
          fs.fsyncSync(fd);
          stat = fs.fstatSync(fd, { bigint: true });
        } finally {
          fs.closeSync(fd);
        }
        refused(moment);
        if (known.bytes === null) {
          // Linked, not renamed: a file that someone made there meanwhile stays.
          try {
            fs.linkSync(temporary, file);
            linked = true;
          } catch (fault) {
            if (fault.code === 'EEXIST') refuse(kChanged, moment, '');
            if (!['EPERM', 'ENOTSUP', 'EOPNOTSUPP', 'ENOSYS', 'EXDEV'].includes(fault.code)) throw fault;
            refused(moment);
            fs.renameSync(temporary, file);
          }
          // The fight's only name is its own.
          if (linked) fs.rmSync(temporary, { force: true });
        } else {
          fs.renameSync(temporary, file);
        }
        placed = true;
        known = { bytes, dev: stat.dev, ino: stat.ino, mode: Number(stat.mode & 0o7777n) };
        syncFolder();
      } finally {
        if (!placed) fs.rmSync(temporary, { force: true });
      }
    },
  };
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
  const { core, rules, conventions, answersFor, put, valuesAt, withOwnDice, locatedOf } = tools;
  const { statuses, refusals, texts } = conventions;
  const kBodyAreas = rules.bodyAreas.length;
  const { seed = randomSeed(), file } = options;
  checkedNumber(seed, 'the seed', 0, rules.highestSeed);
  let name = options.name ?? file ?? conventions.fightFileName;
  if (typeof name !== 'string' || name === '') throw new TypeError('skada: a fight\'s name is a text');

  // Under Node, a fight on disk: read as it is at the open, each change written whole to a
  // temporary file beside it and renamed into place, so the file is always one whole fight, and
  // never over a file that another has open or changed since (fightFileOnDisk).
  let disk = null;
  let bytes = options.bytes === undefined ? null : bytesOf(options.bytes);
  const diskName = name; // the refusals of the file on disk name it as it was opened

  const textOf = (result, which) => core.UTF8ToString(core._skada_text(result, which, 0), core._skada_text_size(result, which));
  const bytesFrom = (result) =>
    core.HEAPU8.slice(core._skada_text(result, texts.text, 0), core._skada_text(result, texts.text, 0) + core._skada_text_size(result, texts.text));
  const statusName = (status) => Object.keys(statuses).find((known) => statuses[known] === status);
  // What a call left, read and let go; a refusal is thrown with its text.
  function taken(result, read = () => undefined) {
    try {
      const status = statusName(core._skada_status(result));
      if (status === 'noCombatant') throw new RangeError('skada: no combatant of that id in the fight');
      if (status === 'answersLeft') throw new TypeError('skada: the answers do not answer the questions of the hit');
      if (status === 'rollsEnded') throw new Error('skada: the own dice stopped before the hit was whole');
      if (status !== 'done' && status !== 'refused' && status !== 'notTheLast') {
        throw new FightRefusal(refusals[status] ?? 'failed', textOf(result, texts.text));
      }
      return read(result, status);
    } finally {
      core._skada_result_end(result);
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

  // A fault of the file on disk, thrown in the module's words.
  function refuseFile(fault, moment, beside) {
    const nameAt = core._malloc(core.lengthBytesUTF8(diskName) + 1);
    const besideAt = core._malloc(core.lengthBytesUTF8(beside) + 1);
    try {
      core.stringToUTF8(diskName, nameAt, core.lengthBytesUTF8(diskName) + 1);
      core.stringToUTF8(beside, besideAt, core.lengthBytesUTF8(beside) + 1);
      taken(core._skada_fight_file_refusal(statuses[fault], moment, nameAt, besideAt));
    } finally {
      core._free(nameAt);
      core._free(besideAt);
    }
  }
  if (file !== undefined) {
    if (!underNode()) throw new TypeError('skada: a fight on a file needs Node');
    if (options.bytes !== undefined) throw new TypeError('skada: a fight opens from a file or from bytes, not both');
    disk = fightFileOnDisk(await import('node:fs'), file, refuseFile);
    bytes = disk.read(); // none, or an empty file, is a new fight, as in the console
  }

  let fight = opened(bytes, seed, name);
  const exported = (of = fight) => taken(core._skada_fight_export(of), bytesFrom);
  if (disk) {
    try {
      disk.write(exported(), kOpening);
    } catch (fault) {
      core._skada_fight_close(fight);
      throw fault;
    }
  }
  // Before a change to a fight on disk: refused at once where the file is no longer the one last
  // read or written, so that nothing is asked or made in vain.
  const mayChange = () => disk?.refused(kChange);
  // After a change: written, or refused (or failed) before the file was replaced and the fight
  // taken back to the file as last written, its generator where it stood before the change.
  function written(seedBefore = core._skada_fight_seed(fight) >>> 0) {
    if (!disk) return;
    const bytes = exported();
    try {
      disk.write(bytes, kChange);
    } catch (fault) {
      if (disk.bytes !== bytes) core._skada_fight_take(fight, opened(disk.bytes, seedBefore, name));
      throw fault;
    }
  }

  const combatants = () => taken(core._skada_fight_combatants(fight), (result) => JSON.parse(textOf(result, texts.text)));
  function combatant(id) {
    checkedNumber(id, 'a combatant\'s id', 1, Number.MAX_SAFE_INTEGER);
    const found = combatants().find((c) => c.id === id);
    if (!found) throw new RangeError(`skada: no combatant ${id} in the fight`);
    return found;
  }
  // The seven body areas' absorption (the head first), -1 where none is stored, in the module.
  function withArmour(armour, call) {
    if (armour !== undefined && (!Array.isArray(armour) || armour.length !== kBodyAreas)) {
      throw new TypeError(`skada: armour is an array of ${kBodyAreas} absorptions (null where none is stored)`);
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

  // The answers the fight gives itself in a hit on `id` where the blow struck `subArea` (none
  // before it lands), by name: the module's.
  const knownAnswers = (id, subArea = 0) =>
    taken(core._skada_fight_known_answers(fight, id, subArea), (result) => JSON.parse(textOf(result, texts.text)));
  // The answers of a hit on `c` with what the fight knows given: as the console's fight asks.
  function hitAnswers(c, answers, subArea) {
    if (answers === null || typeof answers !== 'object') throw new TypeError('skada: the answers must be an object');
    // The defender's answers are always the fight's; an armour answer is taken only where none is
    // stored, for a caller that strikes in one step cannot know beforehand where the blow lands.
    for (const answer of Object.keys(knownAnswers(c.id))) {
      if (answer in answers) throw new TypeError(`skada: answer '${answer}' is the fight's own, for ${c.name}`);
    }
    const checked = answersFor({ ...answers, ...knownAnswers(c.id, subArea) });
    put(checked);
    const asked = taken(core._skada_fight_questions(fight, c.id, valuesAt, subArea), (result) => JSON.parse(textOf(result, texts.text)));
    return { ...checked, asked };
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
    const call = () => Promise.resolve(core.ccall('skada_locate', 'number', Array(4).fill('number'), [valuesAt, put(checked), 1, 0], { async: true }));
    return locatedOf(await withOwnDice(askRoll, call), checked, true, 0);
  }

  function hitFrom(result) {
    const transcript = textOf(result, texts.transcript);
    const reportAt = core._skada_report_at(result);
    const recordText = textOf(result, texts.record);
    return {
      hit: core._skada_number(result),
      transcript,
      report: new TextDecoder().decode(new TextEncoder().encode(transcript).slice(reportAt)),
      saved: textOf(result, texts.text),
      recordText,
      record: JSON.parse(recordText),
    };
  }
  async function strike(id, answers, { askRoll, located } = {}) {
    const c = combatant(id);
    mayChange();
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
    const seedBefore = core._skada_fight_seed(fight) >>> 0;
    const args = [fight, id, valuesAt, put(checked), ownDice ? 1 : 0, where.subArea.number, where.areaDraw ?? -1,
      where.subAreaDraw ?? -1, ownDice ? 0 : where.nextSeed, rollsAt, rolls.length];
    try {
      const result = ownDice
        ? await withOwnDice(askRoll, () => Promise.resolve(core.ccall('skada_fight_strike', 'number', args.map(() => 'number'), args, { async: true })))
        : core._skada_fight_strike(...args);
      const hit = taken(result, hitFrom);
      written(seedBefore);
      return hit;
    } finally {
      core._free(rollsAt);
    }
  }

  function lastHit(id) {
    combatant(id);
    return taken(core._skada_fight_last_hit(fight, id), (result, status) =>
      ({ hit: status === 'refused' ? null : core._skada_number(result), text: textOf(result, texts.text) }));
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
      mayChange();
      const nameAt = core._malloc(core.lengthBytesUTF8(combatantName) + 1);
      try {
        core.stringToUTF8(combatantName, nameAt, core.lengthBytesUTF8(combatantName) + 1);
        const added = withArmour(armour, (at) => taken(core._skada_fight_add(fight, nameAt, strength, toughness, at),
          (result, status) => {
            if (status === 'refused') throw new FightRefusal('refused', textOf(result, texts.text));
            return { id: core._skada_number(result), existed: core._skada_existed(result) === 1 };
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
      mayChange();
      const text = withArmour(armour === undefined ? c.armour : armour, (at) => taken(core._skada_fight_change(fight, id,
        checkedNumber(strength ?? c.strength, 'strength', ...kInt32),
        checkedNumber(toughness ?? c.toughness, 'toughness', ...kInt32), at), (result) => textOf(result, texts.text)));
      written();
      return text;
    },
    /** Takes a combatant and all its hits out of the fight; the console's words for it. */
    remove(id) {
      combatant(id);
      mayChange();
      const text = taken(core._skada_fight_remove(fight, id), (result) => textOf(result, texts.text));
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
      mayChange();
      const undone = taken(core._skada_fight_undo(fight, id, only), (result, status) =>
        ({ hit: status === 'done' ? core._skada_number(result) : null, text: textOf(result, texts.text) }));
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
      const text = taken(core._skada_fight_state(fight, id, 0), (result) => textOf(result, texts.text));
      const jsonText = taken(core._skada_fight_state(fight, id, 1), (result) => textOf(result, texts.text));
      return { text, jsonText, json: JSON.parse(jsonText) };
    },
    /** The whole fight as `skada --fight=FILE --status` prints it; with json, as --status --json. */
    status({ json = false } = {}) {
      return taken(core._skada_fight_status(fight, json ? 1 : 0), (result) => textOf(result, texts.text));
    },
    /** The bytes of the fight's file, as the console writes it. */
    export: () => exported(),
    /** Takes the fight from a fight's file made by the console or exported; a refusal leaves this one as it was. */
    import(fileBytes, { name: importedName = name, seed: importedSeed = core._skada_fight_seed(fight) >>> 0 } = {}) {
      checkedNumber(importedSeed, 'the seed', 0, rules.highestSeed);
      mayChange();
      const other = opened(bytesOf(fileBytes), importedSeed, importedName);
      try {
        disk?.write(exported(other), kChange);
      } catch (fault) {
        core._skada_fight_close(other);
        throw fault;
      }
      core._skada_fight_take(fight, other);
      name = importedName;
    },
    /** Lets the fight go (its file on disk stays). */
    close() {
      core._skada_fight_close(fight);
      fight = 0;
    },
  };
}
