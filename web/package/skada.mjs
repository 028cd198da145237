// The rules of a hit for pages, bots and virtual tabletops: the console's own C++ as WebAssembly.
// See README.md for the interface.
import createSkadaCore from './skada-core.mjs';

const kMostSimulatedHits = 100000000;
const kLowest32 = -2147483648;
const kHighest32 = 2147483647;

// The questions of one hit in the console's order, each with the answers that ask it.
const kQuestions = [
  ['damageType', () => true],
  ['lethal', (a) => a.damageType === 1],
  ['location', () => true],
  ['area', (a) => a.location === 4],
  ['subArea', (a) => a.location === 5],
  ['armour', () => true],
  ['absorption', (a) => a.armour === 1],
  ['damage', () => true],
  ['diceCount', (a) => a.damage <= 0],
  ['modifier', (a) => a.damage <= 0],
  ['aimPoints', () => true],
  ['quickAttack', () => true],
  ['strength', () => true],
  ['toughness', () => true],
];

// The answers as the console would have them typed: one decimal whole number a line, exactly the
// questions they ask. Anything else is refused before the rules see it.
function answerLines(answers) {
  if (answers === null || typeof answers !== 'object') {
    throw new TypeError('skada: the answers must be an object');
  }
  const known = new Set(kQuestions.map(([name]) => name));
  for (const name of Object.keys(answers)) {
    if (!known.has(name)) throw new TypeError(`skada: unknown answer '${name}'`);
  }
  let lines = '';
  for (const [name, asked] of kQuestions) {
    if (!asked(answers)) continue;
    const value = answers[name];
    if (value === undefined) throw new TypeError(`skada: missing answer '${name}'`);
    if (typeof value !== 'number' || !Number.isInteger(value)) {
      throw new TypeError(`skada: answer '${name}' must be a whole number, not ${JSON.stringify(value)}`);
    }
    if (value < kLowest32 || value > kHighest32) {
      throw new RangeError(`skada: answer '${name}' is ${value}, outside ${kLowest32} to ${kHighest32}`);
    }
    lines += `${value}\n`;
  }
  return lines;
}

function checkedSeed(seed) {
  if (typeof seed !== 'number' || !Number.isInteger(seed) || seed < 0 || seed > 4294967295) {
    throw new RangeError(`skada: the seed must be a whole number from 0 to 4294967295, not ${JSON.stringify(seed)}`);
  }
  return seed;
}

// Dice notation of a prompt: "Slå OB3T6 för skadan: " is OB3T6.
const kPrompt = /^Slå (\S+) för /;

// A simulation's chunks of hits: the first small, then each sized to take about this long, so
// that progress shows and a cancel is heard several times a second, and the turns between chunks
// cost next to nothing.
const kFirstChunk = 2000;
const kChunkMilliseconds = 50;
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

// Under Node the module's bytes are read from beside this file; a page or a worker fetches them.
async function wasmBinaryUnderNode() {
  if (typeof process !== 'object' || typeof process.versions?.node !== 'string') return undefined;
  const { readFile } = await import('node:fs/promises');
  return readFile(new URL('./skada-core.wasm', import.meta.url));
}

export async function loadSkada(options = {}) {
  const wasmBinary = options.wasmBinary ?? (await wasmBinaryUnderNode());
  const core = await createSkadaCore({ ...options, ...(wasmBinary ? { wasmBinary } : {}) });

  const withText = (text, use) => {
    const size = core.lengthBytesUTF8(text) + 1;
    const at = core._malloc(size);
    try {
      core.stringToUTF8(text, at, size);
      return use(at);
    } finally {
      core._free(at);
    }
  };
  const lastText = () => core.UTF8ToString(core._skada_text(), core._skada_text_size());
  // The byte offsets the module gives, as offsets of the decoded text.
  const bytesToText = (text, bytes) => new TextDecoder().decode(new TextEncoder().encode(text).subarray(0, bytes)).length;

  const kStatus = ['done', 'answersEnded', 'rollsEnded', 'answersLeft'];
  function run(lines, rolls, ownDice, seed, json) {
    const status = withText(lines, (answers) =>
      withText(rolls, (typedRolls) => core._skada_resolve(answers, typedRolls, ownDice ? 1 : 0, seed, json ? 1 : 0)));
    const text = lastText();
    return {
      status: kStatus[status],
      text,
      reportAt: bytesToText(text, core._skada_report_at()),
      promptAt: bytesToText(text, core._skada_prompt_at()),
      lowest: core._skada_roll_lowest(),
      highest: core._skada_roll_highest(),
      nextSeed: core._skada_next_seed() >>> 0, // an unsigned 32-bit state, which arrives as signed
    };
  }
  function mustBeDone(outcome) {
    // The answers are checked above against the questions they ask; this would be a fault here.
    if (outcome.status !== 'done') throw new Error(`skada: the dialogue did not take the answers (${outcome.status})`);
    return outcome;
  }
  function hitOf(lines, rolls, ownDice, seed, typed = []) {
    const text = mustBeDone(run(lines, rolls, ownDice, seed, false));
    const recordText = mustBeDone(run(lines, rolls, ownDice, seed, true)).text;
    return {
      transcript: text.text,
      report: text.text.slice(text.reportAt),
      recordText,
      record: JSON.parse(recordText),
      ...(ownDice ? withRollsTyped(text, typed) : { nextSeed: text.nextSeed }),
    };
  }
  // The text as a terminal shows it: each roll typed after its prompt, then a line break.
  function withRollsTyped({ text, reportAt }, typed) {
    let shown = '';
    let from = 0;
    let shownReportAt = null;
    for (const { at, roll } of typed) {
      if (shownReportAt === null && at > reportAt) shownReportAt = shown.length + reportAt - from;
      shown += `${text.slice(from, at)}${roll}\n`;
      from = at;
    }
    if (shownReportAt === null) shownReportAt = shown.length + reportAt - from;
    shown += text.slice(from);
    return { typedTranscript: shown, typedReport: shown.slice(shownReportAt) };
  }

  return {
    resolveHit(answers, seed) {
      return hitOf(answerLines(answers), '', false, checkedSeed(seed));
    },

    async resolveHitWithOwnDice(answers, askRoll) {
      const lines = answerLines(answers);
      if (typeof askRoll !== 'function') throw new TypeError('skada: own dice need a function that asks each roll');
      let rolls = '';
      const typed = []; // where each roll's prompt ends in the transcript, and the roll
      for (;;) {
        const outcome = run(lines, rolls, true, 0, false);
        if (outcome.status !== 'rollsEnded') {
          mustBeDone(outcome);
          return hitOf(lines, rolls, true, 0, typed);
        }
        const prompt = outcome.text.slice(outcome.promptAt);
        const roll = await askRoll({
          prompt,
          dice: kPrompt.exec(prompt)?.[1] ?? '',
          lowest: outcome.lowest,
          highest: outcome.highest,
        });
        if (typeof roll !== 'number' || !Number.isInteger(roll) || roll < outcome.lowest || roll > outcome.highest) {
          throw new RangeError(
            `skada: the roll for "${prompt}" must be a whole number from ${outcome.lowest} to ${outcome.highest}, not ${JSON.stringify(roll)}`);
        }
        rolls += `${roll}\n`;
        typed.push({ at: outcome.text.length, roll });
      }
    },

    // A share as the console's summary writes it: share(585, 10000) is "5,9 %".
    share(part, whole) {
      if (!Number.isSafeInteger(part) || !Number.isSafeInteger(whole) || part < 0 || whole < 1 || part > whole) {
        throw new RangeError(`skada: a share needs whole numbers 0 <= part <= whole, whole above 0, not ${part} of ${whole}`);
      }
      core._skada_share(part, whole);
      return lastText();
    },

    async simulate(answers, { hits, seed, onProgress, signal, chunk } = {}) {
      const lines = answerLines(answers);
      checkedSeed(seed);
      if (!Number.isInteger(hits) || hits < 1 || hits > kMostSimulatedHits) {
        throw new RangeError(`skada: hits must be a whole number from 1 to ${kMostSimulatedHits}, not ${JSON.stringify(hits)}`);
      }
      if (chunk !== undefined && (!Number.isInteger(chunk) || chunk < 1)) {
        throw new RangeError('skada: chunk must be a whole number above 0');
      }
      const simulation = withText(lines, (at) => core._skada_simulation_begin(at, seed));
      try {
        const status = core._skada_simulation_status(simulation);
        if (status !== 0) throw new Error(`skada: the dialogue did not take the answers (${kStatus[status]})`);
        let done = 0;
        let size = chunk ?? kFirstChunk;
        while (done < hits && !signal?.aborted) {
          const now = Math.min(size, hits - done);
          const start = performance.now();
          core._skada_simulate(simulation, now);
          const took = performance.now() - start;
          done += now;
          // Without a chunk given, each lasts about kChunkMilliseconds whatever the hits cost.
          if (chunk === undefined && now === size) size = nextChunk(size, took);
          onProgress?.(done, hits);
          // Lets the page draw and the signal be raised between chunks.
          if (done < hits) await nextTurn();
        }
        const recordText = core._skada_simulation_record(simulation) ? lastText() : null;
        const summary = core._skada_simulation_summary(simulation) ? lastText() : null;
        return { hits: done, stopped: done < hits, recordText, record: recordText && JSON.parse(recordText), summary };
      } finally {
        core._skada_simulation_end(simulation);
      }
    },
  };
}
