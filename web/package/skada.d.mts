// The package's calls and results as README.md describes them, for a caller in TypeScript.
import type { Fight, FightOptions } from './fight.mjs';

export type { Fight, FightOptions, FightRefusal } from './fight.mjs';

/** The name of a question the console asks, in the console's order. */
export type AnswerName =
  | 'damageType' | 'lethal' | 'location' | 'area' | 'subArea' | 'armour' | 'absorption' | 'damage'
  | 'diceCount' | 'modifier' | 'aimPoints' | 'quickAttack' | 'strength' | 'toughness';

/**
 * The answers of a hit: a whole number in the console's 32-bit range for each question they ask
 * (`lethal` where `damageType` is 1, `area` and `subArea` where `location` is 4 and 5,
 * `absorption` where `armour` is 1, `diceCount` and `modifier` where `damage` is 0 or below).
 */
export interface Answers {
  damageType: number;
  lethal?: number;
  location: number;
  area?: number;
  subArea?: number;
  armour: number;
  absorption?: number;
  damage: number;
  diceCount?: number;
  modifier?: number;
  aimPoints: number;
  quickAttack: number;
  strength: number;
  toughness: number;
}

/** The answers up to the location's, as `locate` takes them. */
export type LocatingAnswers = Pick<Answers, 'damageType' | 'lethal' | 'location' | 'area' | 'subArea'>;
/** The answers after the location's, as `resolveLocated` takes them. */
export type AnswersAfterLocating = Omit<Answers, keyof LocatingAnswers>;

/** A roll the game master is asked for: `{ prompt: "Slå T10 för träffområde: ", dice: "T10", lowest: 1, highest: 10 }`. */
export interface RollAsked {
  prompt: string;
  dice: string;
  lowest: number;
  highest: number;
}
/** Gives the roll asked, or a Promise of it: a whole number from `lowest` to `highest`. */
export type AskRoll = (roll: RollAsked) => number | Promise<number>;

/** A whole number of the record: a number within ±2^53, beyond it a string of its decimal digits. */
export type Whole = number | string;

export interface SubArea {
  number: number;
  name: string;
}
export interface Tally {
  trauma: Whole;
  pain: Whole;
  bleedRate: Whole;
}
export interface BoneCheck {
  name: string;
  dice: Whole;
  sum: Whole;
  strength: number;
  broken: boolean;
  texts: string[];
}
export interface WoundRoll {
  roll: Whole;
  die: number;
  face: number;
  row: unknown;
  texts: string[];
  teeth?: Whole;
  boneCheck?: BoneCheck;
  [more: string]: unknown;
}
export interface Severing {
  dice: Whole;
  sum: Whole;
  severed: boolean;
  part: { number: number; name: string | null } | null;
}
export interface Knockback {
  kind: 'thrown' | 'pushed';
  metres: Whole;
}

/** The record of one hit, as `skada --json` writes it (the schema's `hit`). */
export interface HitRecord {
  record: 'hit';
  version: 1;
  seed: number | null;
  dice: 'drawn' | 'manual';
  answers: Record<string, unknown>;
  location: { areaDraw: number | null; subAreaDraw: number | null };
  subArea: SubArea;
  totalDamage: Whole;
  reducedDamage: Whole;
  wounds: { rolls: WoundRoll[]; severing: Severing | null; tally: Tally } | null;
  knockback: Knockback | null;
}

/** A tally's figures over many hits. */
export interface Figures {
  distribution: [Whole, number][];
  sum: Whole;
  mean: string;
  median: Whole;
  p10: Whole;
  p90: Whole;
  max: Whole;
  [more: string]: unknown;
}
/** The record of the odds of many hits, as `skada --simulate HITS --json` writes it (the schema's `odds`). */
export interface OddsRecord {
  record: 'odds';
  version: 1;
  hits: number;
  seed: number;
  answers: Record<string, unknown>;
  subArea: SubArea | null;
  tallies: { trauma: Figures; pain: Figures; bleedRate: Figures } | null;
  boneChecks: { name: string; checked: number; broken: number }[];
  severed: number | null;
  thrown: number;
  pushed: number;
  subAreas: { subArea: SubArea; hits: number }[] | null;
  wounds: { text: string; hits: number; [more: string]: unknown }[];
}

/** One hit: the console's output on a pipe, its report and its record. */
export interface Hit {
  transcript: string;
  report: string;
  recordText: string;
  record: HitRecord;
}
/** A hit drawn from a seed, and the seed that draws on from it. */
export interface DrawnHit extends Hit {
  nextSeed: number;
}
/** A hit with own dice, and the same as a terminal shows it, each roll typed after its prompt. */
export interface OwnDiceHit extends Hit {
  typedTranscript: string;
  typedReport: string;
}

/** Where a blow lands, and what a hit goes on from. */
export type Located = {
  answers: LocatingAnswers;
  subArea: SubArea;
  areaDraw: number | null;
  subAreaDraw: number | null;
  armourQuestion: string;
} & ({ ownDice: false; seed: number; nextSeed: number } | { ownDice: true; rolls: number[] });

export interface SimulateOptions {
  hits: number;
  seed: number;
  onProgress?: (done: number, hits: number) => void;
  signal?: AbortSignal;
  chunk?: number;
}
export interface Odds {
  hits: number;
  stopped: boolean;
  record: OddsRecord | null;
  recordText: string | null;
  summary: string | null;
}

export interface Rules {
  answers: AnswerName[];
  locatingAnswers: number;
  menus: Record<string, string[]>;
  armourQuestion: string;
  subAreas: { number: number; name: string; bodyArea: number }[];
  bodyAreas: { number: number; name: string }[];
  knockedBackWho: string;
  knockback: { thrown: string; pushed: string };
  lowestAnswer: number;
  highestAnswer: number;
  highestSeed: number;
  mostSimulatedHits: number;
  [more: string]: unknown;
}

/** The module: what `loadSkada` gives. */
export interface Skada {
  rules: Rules;
  questionsFor(answers: Answers): AnswerName[];
  resolveHit(answers: Answers, seed: number): DrawnHit;
  resolveHitWithOwnDice(answers: Answers, askRoll: AskRoll): Promise<OwnDiceHit>;
  simulate(answers: Answers, options: SimulateOptions): Promise<Odds>;
  locate(answers: LocatingAnswers, seed: number): Located & { ownDice: false };
  locateWithOwnDice(answers: LocatingAnswers, askRoll: AskRoll): Promise<Located & { ownDice: true }>;
  resolveLocated(located: Located & { ownDice: false }, answers: AnswersAfterLocating, askRoll?: AskRoll): Promise<DrawnHit>;
  resolveLocated(located: Located & { ownDice: true }, answers: AnswersAfterLocating, askRoll: AskRoll): Promise<OwnDiceHit>;
  resolveLocated(located: Located, answers: AnswersAfterLocating, askRoll: AskRoll): Promise<DrawnHit | OwnDiceHit>;
  share(part: number, whole: number): string;
  openFight(options?: FightOptions): Promise<Fight>;
}

/**
 * Options for the loader, for example the module's bytes (`wasmBinary`) or `locateFile`; the
 * fight's module, asked at the first `openFight`, from `fightWasmBinary`: its bytes, or a function
 * that gives them or a Promise of them.
 */
export interface LoadOptions {
  wasmBinary?: ArrayBuffer | Uint8Array;
  fightWasmBinary?: ArrayBuffer | Uint8Array | (() => ArrayBuffer | Uint8Array | Promise<ArrayBuffer | Uint8Array>);
  locateFile?: (path: string, prefix: string) => string;
  [more: string]: unknown;
}

export function loadSkada(options?: LoadOptions): Promise<Skada>;
