// The rules of a hit for pages, bots and virtual tabletops: the console's own C++ as WebAssembly.
// See README.md for the interface.
import createSkadaCore from './skada-core.mjs';

// Dice notation of a prompt: "Slå OB3T6 för skadan: " is OB3T6.
const kPrompt = /^Slå (\S+) för /;

// A simulation's chunks of hits: the first small, then each sized to take about this long, so
// that progress shows and a cancel is heard several times a second, and the turns between chunks
// cost next to nothing.
const kFirstChunk = 2000;
const kChunkMilliseconds = 50;
// The most hits of one call into the module, a millisecond or two of a chunk: the engine moves the
// simulation to its optimising compiler only between calls, and a chunk of 10^6 hits in one call
// ran in the baseline code throughout, a fifth slower.
const kHitsACall = 20000;
function nextChunk(size, took) {
  const wanted = took > 0 ? Math.round((size * kChunkMilliseconds) / took) : 8 * size;
  return Math.max(1, Math.min(wanted, 8 * size, 10000000));
}

// The next turn of the event loop without a timer: a timer of 0 ms waits 1 ms under Node and,
// nested, 4 ms in a browser, which cost a simulation of chunks of 20000 hits half its speed.
function nextTurn() {
  if (typeof setImmediate === 'function') return new Promise((resume) => setImmediate(resume));
  return new Promise((resume) => {
    const { port1, port2 } = new MessageChannel();
    port1.onmessage = () => {
      port1.close();
      resume();
    };
    port2.postMessage(null);
  });
}

// Under Node a module's bytes are read from beside this file; a page or a worker fetches them.
async function wasmBinaryUnderNode(name) {
  if (typeof process !== 'object' || typeof process.versions?.node !== 'string') return undefined;
  const { readFile } = await import('node:fs/promises');
  return readFile(new URL(name, import.meta.url));
}

// The fight's part of the package, imported at the first openFight: its module, with SQLite, and
// fight.mjs. A hit, the odds and the rules never load it.
const fightParts = () => Promise.all([import('./skada-fight.mjs'), import('./fight.mjs')]);

// A module's loader given its bytes where they are known (else it fetches them).
function instantiated(create, loading, wasmBinary) {
  const given = { ...loading };
  delete given.wasmBinary;
  delete given.fightWasmBinary;
  return create({ ...given, ...(wasmBinary ? { wasmBinary } : {}) });
}

export async function loadSkada(options = {}) {
  const core = await instantiated(createSkadaCore, options, options.wasmBinary ?? (await wasmBinaryUnderNode('./skada-core.wasm')));
  // The fight's module, loaded at the first openFight and shared by every fight after it (a
  // failed load is tried again at the next).
  let fight = null;
  function fightLoaded() {
    fight ??= (async () => {
      const [{ default: createSkadaFight }, { openFight }] = await fightParts();
      const given = typeof options.fightWasmBinary === 'function' ? await options.fightWasmBinary() : options.fightWasmBinary;
      const fightCore = await instantiated(createSkadaFight, options, given ?? (await wasmBinaryUnderNode('./skada-fight.wasm')));
      return skadaOf(fightCore, openFight);
    })().catch((fault) => {
      fight = null;
      throw fault;
    });
    return fight;
  }
  return skadaOf(core, async (_, fightOptions) => (await fightLoaded()).openFight(fightOptions));
}

// The package's calls over a module; `openFight(tools, options)` opens a fight with the module's
// tools (fight.mjs's, over the fight's module).
function skadaOf(core, openFight) {
  // What a call of the module left, read and then let go: its status and texts by the names the
  // module gives them.
  const textOf = (result, which, from = 0) =>
    core.UTF8ToString(core._skada_text(result, which, from), core._skada_text_size(result, which) - from);
  function taken(result, read) {
    try {
      return read(result);
    } finally {
      core._skada_result_end(result);
    }
  }
  // The conventions' own document stands in the first text (the module holds it there).
  const conventions = taken(core._skada_conventions(), (result) => JSON.parse(textOf(result, 0)));
  const { transcript: kTranscript, typedTranscript: kTypedTranscript, text: kText, armourQuestion: kArmourQuestion,
    subAreaName: kSubAreaName } = conventions.texts;
  const nameOfStatus = (status) => Object.keys(conventions.statuses).find((name) => conventions.statuses[name] === status);
  const statusName = (result) => nameOfStatus(core._skada_status(result));

  const rules = taken(core._skada_rules(), (result) => JSON.parse(textOf(result, kText)));
  const names = rules.answers;

  // The answers as the module takes them: a 32-bit number for each question, in the dialogue's
  // order, and which are given. The module says which question the answers so far ask next, so
  // that exactly those are checked; anything else is refused before the rules see it. With
  // `locating`, only the answers that locate the blow are asked for.
  const valuesAt = core._malloc(4 * names.length);
  function answersFor(answers, locating = false) {
    if (answers === null || typeof answers !== 'object') {
      throw new TypeError('skada: the answers must be an object');
    }
    const known = new Set(locating ? names.slice(0, rules.locatingAnswers) : names);
    for (const name of Object.keys(answers)) {
      if (!known.has(name)) throw new TypeError(`skada: unknown answer '${name}'`);
    }
    core.HEAP32.fill(0, valuesAt >> 2, (valuesAt >> 2) + names.length);
    let given = 0;
    const asked = [];
    for (;;) {
      const next = core._skada_next_question(valuesAt, given);
      if (next < 0 || (locating && next >= rules.locatingAnswers)) break;
      const name = names[next];
      const value = answers[name];
      if (value === undefined) throw new TypeError(`skada: missing answer '${name}'`);
      if (typeof value !== 'number' || !Number.isInteger(value)) {
        throw new TypeError(`skada: answer '${name}' must be a whole number, not ${JSON.stringify(value)}`);
      }
      if (value < rules.lowestAnswer || value > rules.highestAnswer) {
        throw new RangeError(`skada: answer '${name}' is ${value}, outside ${rules.lowestAnswer} to ${rules.highestAnswer}`);
      }
      core.HEAP32[(valuesAt >> 2) + next] = value;
      given |= 1 << next;
      asked.push(name);
    }
    return { given, asked, answers: Object.fromEntries(asked.map((name) => [name, answers[name]])) };
  }
  // The answers of `checked` in the module's buffer again, for the call that takes them.
  function put(checked) {
    names.forEach((name, i) => { core.HEAP32[(valuesAt >> 2) + i] = checked.answers[name] ?? 0; });
    return checked.given;
  }

  function checkedSeed(seed) {
    if (typeof seed !== 'number' || !Number.isInteger(seed) || seed < 0 || seed > rules.highestSeed) {
      throw new RangeError(`skada: the seed must be a whole number from 0 to ${rules.highestSeed}, not ${JSON.stringify(seed)}`);
    }
    return seed;
  }

  function mustBeDone(status) {
    // The answers are checked above against the questions they ask; this would be a fault here.
    if (status !== 'done') throw new Error(`skada: the dialogue did not take the answers (${status})`);
  }

  // A hit with own dice waits in the module for each roll; one waits at a time, the others queue.
  let ownDiceTurn = Promise.resolve();
  function withOwnDice(askRoll, call) {
    if (typeof askRoll !== 'function') throw new TypeError('skada: own dice need a function that asks each roll');
    const run = async () => {
      let refused = null;
      core.awaitRoll = async (prompt, lowest, highest) => {
        try {
          const roll = await askRoll({ prompt, dice: kPrompt.exec(prompt)?.[1] ?? '', lowest, highest });
          if (typeof roll !== 'number' || !Number.isInteger(roll) || roll < lowest || roll > highest) {
            throw new RangeError(
              `skada: the roll for "${prompt}" must be a whole number from ${lowest} to ${highest}, not ${JSON.stringify(roll)}`);
          }
          return roll;
        } catch (fault) {
          refused = fault; // the hit stops at this roll and is rejected with it
          return NaN;
        }
      };
      const result = await call();
      if (refused) {
        core._skada_result_end(result);
        throw refused;
      }
      return result;
    };
    const turn = ownDiceTurn.then(run);
    ownDiceTurn = turn.catch(() => {});
    return turn;
  }
  // skada_resolve's arguments: the answers, own dice, the seed there and the record's, where the
  // blow landed, and the rolls already known.
  function resolveCall(checked, { ownDice = false, seed = 0, recordSeed = seed, located = null, rolls = [] }) {
    const given = put(checked);
    const rollsAt = core._malloc(8 * Math.max(rolls.length, 1));
    core.HEAPF64.set(rolls, rollsAt >> 3);
    const args = [valuesAt, given, ownDice ? 1 : 0, seed, recordSeed, located ? 1 : 0, located?.subArea.number ?? 0,
      located?.areaDraw ?? -1, located?.subAreaDraw ?? -1, rollsAt, rolls.length];
    const freed = (result) => {
      core._free(rollsAt);
      return result;
    };
    if (!ownDice) return freed(core._skada_resolve(...args));
    return Promise.resolve(core.ccall('skada_resolve', 'number', args.map(() => 'number'), args, { async: true })).then(freed);
  }
  function hitOf(result, ownDice) {
    return taken(result, () => {
      mustBeDone(statusName(result));
      const transcript = textOf(result, kTranscript);
      const recordText = textOf(result, kText);
      const hit = {
        transcript,
        report: textOf(result, kTranscript, core._skada_report_at(result)),
        recordText,
        record: JSON.parse(recordText),
      };
      if (!ownDice) return { ...hit, nextSeed: core._skada_next_seed(result) >>> 0 };
      return {
        ...hit,
        typedTranscript: textOf(result, kTypedTranscript),
        typedReport: textOf(result, kTypedTranscript, core._skada_typed_report_at(result)),
      };
    });
  }
  function locatedOf(result, checked, ownDice, seed) {
    return taken(result, () => {
      mustBeDone(statusName(result));
      const draw = (value) => (value < 0 ? null : value);
      const rolls = Array.from({ length: core._skada_roll_count(result) }, (_, i) => core._skada_roll(result, i));
      return {
        answers: checked.answers,
        subArea: { number: core._skada_sub_area(result), name: textOf(result, kSubAreaName) },
        areaDraw: draw(core._skada_area_draw(result)),
        subAreaDraw: draw(core._skada_sub_area_draw(result)),
        armourQuestion: textOf(result, kArmourQuestion),
        ownDice,
        ...(ownDice ? { rolls } : { seed, nextSeed: core._skada_next_seed(result) >>> 0 }),
      };
    });
  }
  // The answers of a located blow with the rest of the hit's.
  function answersAfter(located, rest) {
    if (located === null || typeof located !== 'object' || typeof located.answers !== 'object') {
      throw new TypeError('skada: resolveLocated needs what locate gave');
    }
    if (rest === null || typeof rest !== 'object') throw new TypeError('skada: the answers must be an object');
    for (const name of Object.keys(rest)) {
      if (name in located.answers) throw new TypeError(`skada: answer '${name}' was given when the blow was located`);
    }
    return answersFor({ ...located.answers, ...rest });
  }

  return {
    openFight: (options) => openFight({ core, rules, conventions, answersFor, put, valuesAt, withOwnDice, locatedOf }, options),

    // The rules as the console has them: the answers' names, each menu's lines, the sub-areas and
    // body areas, the knockback's words and the limits.
    rules,

    // The names of the questions the answers ask, in the console's order; the answers must give
    // each of them, and nothing else.
    questionsFor(answers) {
      return answersFor(answers).asked;
    },

    resolveHit(answers, seed) {
      const checked = answersFor(answers);
      return hitOf(resolveCall(checked, { seed: checkedSeed(seed) }), false);
    },

    async resolveHitWithOwnDice(answers, askRoll) {
      const checked = answersFor(answers);
      return hitOf(await withOwnDice(askRoll, () => resolveCall(checked, { ownDice: true })), true);
    },

    // Where the blow of the first answers (damageType to subArea) lands, drawn from `seed`.
    locate(answers, seed) {
      const checked = answersFor(answers, true);
      checkedSeed(seed);
      return locatedOf(core._skada_locate(valuesAt, put(checked), 0, seed), checked, false, seed);
    },

    async locateWithOwnDice(answers, askRoll) {
      const checked = answersFor(answers, true);
      const call = () => {
        const given = put(checked);
        return Promise.resolve(core.ccall('skada_locate', 'number', Array(4).fill('number'), [valuesAt, given, 1, 0], { async: true }));
      };
      return locatedOf(await withOwnDice(askRoll, call), checked, true, 0);
    },

    // The rest of a located hit: the blow lands where `located` says, its rolls are not asked
    // again, and the dice go on from there.
    async resolveLocated(located, answers, askRoll) {
      const checked = answersAfter(located, answers);
      if (!located.ownDice) {
        return hitOf(resolveCall(checked, { seed: located.nextSeed, recordSeed: located.seed, located }), false);
      }
      return hitOf(await withOwnDice(askRoll, () => resolveCall(checked, { ownDice: true, rolls: located.rolls })), true);
    },

    // A share as the console's summary writes it: share(585, 10000) is "5,9 %".
    share(part, whole) {
      if (!Number.isSafeInteger(part) || !Number.isSafeInteger(whole) || part < 0 || whole < 1 || part > whole) {
        throw new RangeError(`skada: a share needs whole numbers 0 <= part <= whole, whole above 0, not ${part} of ${whole}`);
      }
      return taken(core._skada_share(part, whole), (result) => textOf(result, kText));
    },

    async simulate(answers, { hits, seed, onProgress, signal, chunk } = {}) {
      const checked = answersFor(answers);
      checkedSeed(seed);
      if (!Number.isInteger(hits) || hits < 1 || hits > rules.mostSimulatedHits) {
        throw new RangeError(`skada: hits must be a whole number from 1 to ${rules.mostSimulatedHits}, not ${JSON.stringify(hits)}`);
      }
      if (chunk !== undefined && (!Number.isInteger(chunk) || chunk < 1)) {
        throw new RangeError('skada: chunk must be a whole number above 0');
      }
      const simulation = core._skada_simulation_begin(valuesAt, put(checked), seed);
      try {
        const status = core._skada_simulation_status(simulation);
        if (status !== conventions.statuses.done) {
          throw new Error(`skada: the dialogue did not take the answers (${nameOfStatus(status)})`);
        }
        let done = 0;
        let size = chunk ?? kFirstChunk;
        while (done < hits && !signal?.aborted) {
          const now = Math.min(size, hits - done);
          const start = performance.now();
          for (let left = now; left > 0; left -= kHitsACall) core._skada_simulate(simulation, Math.min(left, kHitsACall));
          const took = performance.now() - start;
          done += now;
          // Without a chunk given, each lasts about kChunkMilliseconds whatever the hits cost.
          if (chunk === undefined && now === size) size = nextChunk(size, took);
          onProgress?.(done, hits);
          // Lets the page draw and the signal be raised between chunks.
          if (done < hits) await nextTurn();
        }
        const textOrNull = (result) => (result ? taken(result, () => textOf(result, kText)) : null);
        const recordText = textOrNull(core._skada_simulation_record(simulation));
        const summary = textOrNull(core._skada_simulation_summary(simulation));
        return { hits: done, stopped: done < hits, recordText, record: recordText && JSON.parse(recordText), summary };
      } finally {
        core._skada_simulation_end(simulation);
      }
    },
  };
}
