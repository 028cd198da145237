// The fight's calls and results as README.md describes them, for a caller in TypeScript. A fight
// is opened with the module's `openFight` (skada.mjs); this module gives its refusal.
import type { AnswerName, AnswersAfterLocating, AskRoll, Answers, HitRecord, Located, LocatingAnswers } from './skada.mjs';

/** Why a fight's file or change was refused. */
export type FightRefusalKind =
  | 'notAFight' | 'newerVersion' | 'damaged' | 'cannotWrite' | 'failed' | 'missing' | 'refused'
  | 'openElsewhere' | 'changedElsewhere' | 'removed' | 'linked';

/** A fight's file or change the fight will not take, with the console's own words. */
export class FightRefusal extends Error {
  constructor(kind: FightRefusalKind, text: string);
  readonly name: 'FightRefusal';
  /** Why: the store's status, 'refused', or a fault of the fight's file on disk. */
  kind: FightRefusalKind;
  /** The console's message, whole, its line break and all. */
  text: string;
}

export interface FightOptions {
  /** The generator's seed, 0 to 4294967295; a random one where none is given. */
  seed?: number;
  /** The fight's file to open, made by the console or exported. */
  bytes?: Uint8Array | ArrayBuffer;
  /** The file's name in the refusals (by default `strid.sqlite`). */
  name?: string;
  /** Node only: a fight on disk, read when it opens and written after each change. */
  file?: string;
}

/** The 7 absorptions by body area, the head first, null where none is stored. */
export type Armour = (number | null)[];

export interface Combatant {
  id: number;
  name: string;
  strength: number;
  toughness: number;
  armour: Armour;
  hits: number;
  trauma: number;
  pain: number;
  bleedRate: number;
  brokenBones: number;
  severedParts: number;
}

/** The answers of a hit on a combatant: the defender's are the fight's own. */
export type StrikeAnswers = Omit<Answers, 'strength' | 'toughness' | 'armour'> & { armour?: number };
export type StrikeAnswersAfterLocating = Omit<AnswersAfterLocating, 'strength' | 'toughness' | 'armour'> & { armour?: number };

export interface StrikeOptions {
  /** What `locate` or `locateWithOwnDice` gave, before any other hit of this fight. */
  located?: Located;
  /** Own dice: each roll awaited. */
  askRoll?: AskRoll;
}

/** A hit struck and saved. */
export interface StruckHit {
  hit: number;
  transcript: string;
  report: string;
  saved: string;
  recordText: string;
  record: HitRecord;
}

/** The hit an undo takes back (null where there is none, or another came since) and the console's words. */
export interface HitTakenBack {
  hit: number | null;
  text: string;
}

export interface CombatantState {
  text: string;
  jsonText: string;
  json: Record<string, unknown>;
}

export interface Fight {
  /** The file's name in the refusals. */
  readonly name: string;
  /** The generator's state: the seed the next drawn hit keeps. */
  readonly seed: number;
  combatants(): Combatant[];
  add(combatant: { name: string; strength: number; toughness: number; armour?: Armour }): Combatant & { existed: boolean };
  change(id: number, change: { strength?: number; toughness?: number; armour?: Armour }): string;
  remove(id: number): string;
  lastHit(id: number): HitTakenBack;
  undo(id: number, hit?: number): HitTakenBack;
  locate(id: number, answers: LocatingAnswers): Located & { ownDice: false };
  locateWithOwnDice(id: number, answers: LocatingAnswers, askRoll: AskRoll): Promise<Located & { ownDice: true }>;
  questionsFor(id: number, answers: Partial<StrikeAnswers>, located?: Located): AnswerName[];
  strike(id: number, answers: StrikeAnswersAfterLocating, options: StrikeOptions & { located: Located }): Promise<StruckHit>;
  strike(id: number, answers: StrikeAnswers, options?: StrikeOptions): Promise<StruckHit>;
  state(id: number): CombatantState;
  status(options?: { json?: boolean }): string;
  export(): Uint8Array;
  import(bytes: Uint8Array | ArrayBuffer, options?: { name?: string; seed?: number }): void;
  close(): void;
}
