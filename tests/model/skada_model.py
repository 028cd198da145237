#!/usr/bin/env python3
"""Reference model of skada, the hit consultation for the game master.

    python3 skada_model.py --seed N  < answers

Reads the answers from stdin and writes exactly what skada writes when its
answers come on a pipe: stdout, stderr and the exit status.  The seed N
(0..4294967295) stands in for the clock seed of the random generator.
Clearing the screen writes nothing in pipe mode.

Standard library only.  All arithmetic is exact; division and remainder
follow C (truncation toward zero), see tdiv() and cmod().

Other test code can call run(seed, input_bytes) -> (stdout, stderr, status).
"""

import sys

# ---------------------------------------------------------------------------
# C-style integer helpers


def tdiv(a, b):
    """Division truncating toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def cmod(a, b):
    """Remainder with the sign of the dividend."""
    return a - b * tdiv(a, b)


# ---------------------------------------------------------------------------
# Random source


class Rng:
    def __init__(self, seed=1):
        self.state = seed & 0xFFFFFFFF

    def seed(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0xFFFFFFFF
        return (self.state >> 16) & 32767

    def open_d6(self):
        """Open-ended six-sided die.  A draw of 0 (a six) counts nothing and
        is replaced by two further dice, the first rolled to its end before
        the second; counting pending dice draws in exactly that order."""
        total = 0
        pending = 1
        while pending:
            pending -= 1
            r = self.next() % 6
            if r == 0:
                pending += 2
            else:
                total += r
        return total

    def dice_sum(self, count):
        total = 0
        for _ in range(count):  # nothing for count <= 0
            total += self.open_d6()
        return total


# ---------------------------------------------------------------------------
# Console input


class EndOfInput(Exception):
    pass


WHITE = b" \t\n\v\f\r"
DEC = b"0123456789"
OCT = b"01234567"
HEX = b"0123456789abcdefABCDEF"
INT_MIN, INT_MAX = -2147483648, 2147483647


class Answers:
    """Whole-number answers read from a byte string the way skada reads them."""

    def __init__(self, data, out):
        self.data = data
        self.pos = 0
        self.out = out

    def _peek(self):
        return self.data[self.pos] if self.pos < len(self.data) else None

    def _digits(self, allowed):
        start = self.pos
        while self.pos < len(self.data) and self.data[self.pos] in allowed:
            self.pos += 1
        return self.data[start:self.pos]

    def _parse(self):
        """One attempt: the value, None for a bad answer; EndOfInput at EOF."""
        while self.pos < len(self.data) and self.data[self.pos] in WHITE:
            self.pos += 1
        if self.pos >= len(self.data):
            raise EndOfInput
        sign = 1
        c = self._peek()
        if c == ord("+") or c == ord("-"):
            sign = -1 if c == ord("-") else 1
            self.pos += 1
        c = self._peek()
        if c == ord("0"):
            self.pos += 1
            if self._peek() in (ord("x"), ord("X")):
                self.pos += 1
                digits = self._digits(HEX)
                if not digits:
                    return None
                value = int(digits, 16)
            else:
                digits = self._digits(OCT)
                value = int(digits, 8) if digits else 0
        elif c is not None and c in DEC:
            value = int(self._digits(DEC), 10)
        else:
            return None
        value *= sign
        if value < INT_MIN or value > INT_MAX:
            return None
        return value

    def read(self, prompt):
        """Read one answer; `prompt` is the text printed before this read,
        printed again after a bad answer."""
        while True:
            value = self._parse()
            if value is not None:
                return value
            nl = self.data.find(b"\n", self.pos)
            self.pos = len(self.data) if nl < 0 else nl + 1
            self.out.append("Svara med ett heltal.\n")
            self.out.append(prompt)


# ---------------------------------------------------------------------------
# Hit location

SUB_AREA_NAMES = [
    None,
    "Ansikte", "Skalle", "Hals",
    "Vänster skuldra", "Höger skuldra",
    "Vänster överarm", "Höger överarm",
    "Vänster armbåge", "Höger armbåge",
    "Vänster underarm", "Höger underarm",
    "Vänster hand", "Höger hand",
    "Bröstkorg", "Mage", "Underliv",
    "Vänster höft", "Höger höft",
    "Vänster lår", "Höger lår",
    "Vänster knä", "Höger knä",
    "Vänster vad", "Höger vad",
    "Vänster fot", "Höger fot",
]


def sub_area_name(sub):
    if 1 <= sub <= 26:
        return SUB_AREA_NAMES[sub]
    return "FEL!!!!!!!"


# Area tables, indexed by the draw 0..9 (draw 0 counts as a ten).
AREA_TABLES = {
    # group: (normal, high, low)
    "cutcrush": (
        [7, 1, 1, 2, 2, 3, 3, 4, 5, 6],
        [4, 1, 1, 1, 2, 2, 2, 3, 3, 3],
        [7, 5, 5, 6, 6, 6, 6, 7, 7, 7],
    ),
    "stab": (
        [7, 1, 2, 3, 4, 4, 5, 6, 6, 7],
        [5, 1, 1, 2, 2, 3, 3, 4, 4, 4],
        [7, 2, 3, 4, 5, 6, 6, 6, 7, 7],
    ),
}

# Sub-area tables per body area, indexed by the draw 0..9 (0 counts as ten).
SUB_AREA_TABLES = {
    1: [3, 1, 1, 1, 1, 2, 2, 2, 2, 3],
    2: [12, 4, 4, 6, 6, 8, 10, 10, 10, 12],
    3: [13, 5, 5, 7, 7, 9, 11, 11, 11, 13],
    4: [14] * 10,
    5: [16, 15, 15, 15, 15, 15, 15, 15, 15, 16],
    6: [25, 17, 17, 19, 19, 21, 21, 23, 23, 23],
    7: [26, 18, 18, 20, 20, 22, 22, 24, 24, 24],
}

AREA_MENU = ("1: Huvud \n" "2: Vänster arm \n" "3: Höger arm \n"
             "4: Bröstkorg \n" "5: Buk \n" "6: Vänster ben \n" "7: Höger ben \n")


def locate(area, sub_draw):
    """Sub-area for a body area and a sub-area draw."""
    if area in SUB_AREA_TABLES:
        return SUB_AREA_TABLES[area][sub_draw]
    return sub_draw


def area_for(damage_type, roll_mode, area_draw):
    group = {1: "cutcrush", 2: "cutcrush", 3: "stab"}.get(damage_type)
    if group is None or not 0 <= roll_mode <= 2:
        return area_draw
    return AREA_TABLES[group][roll_mode][area_draw]


def roll_hit_location(ctx, damage_type, roll_mode, ask_area):
    a = ctx.rng.next() % 10
    s = ctx.rng.next() % 10
    # clearScreen: nothing in pipe mode
    if ask_area:
        ctx.out.append(AREA_MENU)
        area = ctx.answers.read(AREA_MENU)
    else:
        area = area_for(damage_type, roll_mode, a)
    return locate(area, s)


# ---------------------------------------------------------------------------
# Shared wound texts

BRAIN = ("Hjärna: Rollspelersonens hjärna har skadats vilket kan ge upphov "
         "till extremt allvaliga biverkningar.\n")
BRAIN_STAB_FACE = ("Hjärna: Rollspelersonens hjärna har skadats vilket kan ge "
                   "upphov till extremt allvaligabiverkningar.\n")
SURVIVES = "Det finns dock en liten chans att rollpersonen överlever.\n"
EYE = ("Öga: Rollspersonens ena öga träffat. Blind. Max 10 i kasta och "
       "avståndsvapen. Om båda ögonen träffade max 0. \n")
EAR = "Öra: Hör -1. \n"
NOSE = "Näsan: Per -1. \n"
FOREHEAD = "Pannan: Fult ärr. \n"
HEAVY_BLEED = "Kraftig blödning. \n"
CHEEK = "Köttsår i kinden: Kraftigt ärr \n"
LONG_SCAR = "Långt sår: Kraftigt ärr.\n"
DEEP = "Djupt sår: Frilagt ben... Läker dock normalt.\n"
SKULL_NICK = "Jack i kraniet. \n"
THROAT = "Strupe: Kvävning se sid 174.\n"
ARTERY = "Artärblödning.\n"
OPEN = "Öppet sår. "
FLESH = "Köttsår.\n"
HEART = "Hjärta: Blodbad!\n"
LUNG = "Lungan: Blodet kan rinna genom munnen när rollspersonen andas.\n"
INNER_ONLY_SURGERY = "Inre blödning. Går bara att stoppa med kirurgi.\n"
INNER_NOT_WITHOUT = "Inre blödning. Går inte att stoppa utan kirurgi.\n"
GENITALS = ("Könsorgan: Smärtsamt att uträtta behov. Omöjligt att utföra "
            "intima aktiviteter.\n")
GUSHING = "Ymning blödning.\n"
STRONG_PAIN = "Stark smärta. \n"
BLEED_NO_STOP = "Blödning\n"
BLEED = "Blödning.\n"
CHEEKBONE = ("Brutet kindben: Rollpersonens ansikte blir deformerat efter "
             "läkningen \n")
CRUSHED_SKULL = "Krossad skalle. Skallbenet sprucket"
WINDED = "Tappar andan.\n"

ORGANS = [
    "Levern förstörd. Den resulterande blodförgiftningen ger rollpersonen "
    "OB1T6 poäng Trauma och tre poäng (+3) Smärta varje timme som går.\n",
    "Magsäcken punkterad. Leder till kraftiga buk smärtor som ger en poäng "
    "(+1) Trauma och OB1T6 poäng smärta varje timme som går.\n",
    None,
    "Tunntarmarna skadade. Leder till en allvarlig infektion som ger "
    "rollpersonen en poäng (+1) Trauma och två poäng (+2) Smärta varje timme "
    "som går.\n",
    None,
    "Tjocktarmen punkterad. Leer till en allvarlig infektion som ger "
    "rollpersonen en poäng (+1) Trauma och två poäng (+2) Smärta varje "
    "timme.\n",
    None,
    "En njure förstörd. Rollpersonen får en poäng (+1) Trauma och fyra poäng "
    "(+4) Smärta för varje timme.\n",
    "Gallblåsa spräckt. Rollpersonen får OB1T6 poäng Trauma och OB3T6 poäng "
    "Smärta varje dygn.\n",
    "Mjälten spräckt. Rollpersonen personen får en poäng (+1) Trauma och fyra "
    "poäng (+4) Smärta varje timme.\n",
]
ORGANS[2], ORGANS[4], ORGANS[6] = ORGANS[1], ORGANS[3], ORGANS[5]

PULL_FREE = ("     Man får loss det genom att slå ett normal svårt slag mot "
             "styrka.\n",
             "     Oavsett om man lyckas eller misslyckas får den skadade "
             "grundskadan från den som drar.\n")

# ---------------------------------------------------------------------------
# Bone-break checks: label, dice as a function of (U, subArea), broken texts,
# holds text.


def _long_bone(extra):
    return lambda u, sub: u + extra - sub // 17  # sub is 4..26 here


CUT_CHECKS = {
    "neck": ("Nackkotor: ", lambda u, sub: u,
             ("Nackkotan bruten... Vapnet har fastnat.\n",) + PULL_FREE,
             "Nackkotan klarar sig från att brytas.\n"),
    "long": ("Benpipa: ", _long_bone(0),
             ("Benpipan bruten... Vapnet har fastnat.\n",) + PULL_FREE,
             "Benpipan klarar sig från att brytas.\n"),
    "spine": ("Ryggrad: ", lambda u, sub: u - 1,
              ("Ryggraden bruten... Vapnet har fastnat.\n",) + PULL_FREE,
              "Ryggraden klarar sig från att brytas.\n"),
    "rib": ("Revben: ", lambda u, sub: u,
            ("Revbenet brutet... Vapnet har fastnat.\n",) + PULL_FREE,
            "Revbenet klarar sig från att brytas.\n"),
}

CRUSH_CHECKS = {
    "neck": ("Nackkotor: ", lambda u, sub: u + 1,
             ("Nackkotan bruten... =)\n",),
             "Nackkotan klarar sig från att bli bruten.\n"),
    "long": ("Benpipa: ", _long_bone(1),
             ("Benpipan bruten... =)\n",),
             "Benpipan klarar sig från att bli bruten.\n"),
    "spine": ("Ryggrad: ", lambda u, sub: u,
              ("Ryggraden bruten... =)\n",),
              "Ryggraden klarar sig från att bli bruten.\n"),
    "breastbone": ("Bröstben: ", lambda u, sub: u,
                   ("Bröstbenet bruten... =)\n",),
                   "Bröstbenet klarar sig från att bli bruten.\n"),
    "rib": ("Revben: ", lambda u, sub: u + 1,
            ("Revbenet bruten... =)\n",),
            "Revbenet klarar sig från att bli bruten.\n"),
}

STAB_CHECKS = {
    "neck": ("Nackkotor: ", lambda u, sub: u,
             ("Nacken bruten... Vapnet har fastnat.\n",) + PULL_FREE,
             "Nacken klarar sig från att bryatas\n."),
    "long": ("Benpipa: ", _long_bone(0),
             ("Benpipan bruten... Vapnet har fastnat.\n",) + PULL_FREE,
             "Benpipan klarar sig från att brytas.\n"),
    "spine": ("Ryggrad: ", lambda u, sub: u - 1,
              ("Ryggraden bruten... Vapnet har fastnat.\n",) + PULL_FREE,
              "Ryggraden klarar sig från att brytas.\n"),
    "rib": ("Revben: ", lambda u, sub: u,
            ("Revbenet bruten... Vapnet har fastnat.\n",) + PULL_FREE,
            "Revbenet klarar sig från att brytas.\n"),
}

# ---------------------------------------------------------------------------
# Wound tables.  A row is (actions, (trauma, pain, bleed)) with the amounts in
# multiples of U; the bleed amount "2R" means twice the reduced damage.
# Actions: a plain string is printed; ("check", kind); ("jaw",); ("organ",).


def table(*spans):
    """Build a 10-row table from (first, last, actions, amounts) spans."""
    rows = [None] * 11
    for first, last, actions, amounts in spans:
        for r in range(first, last + 1):
            assert rows[r] is None
            rows[r] = (actions, amounts)
    assert all(rows[1:]), "every row 1..10 must be given"
    return rows


JAW = ("jaw",)
ORGAN = ("organ",)


def check(kind):
    return ("check", kind)


CUT_TABLES = {
    "face": table(
        (1, 1, [BRAIN, SURVIVES], (10, 0, 0)),
        (2, 2, [EYE], (0, 5, 2)),
        (3, 3, [EAR], (0, 2, 3)),
        (4, 4, [NOSE], (0, 0, 3)),
        (5, 5, [FOREHEAD], (0, 3, 0)),
        (6, 6, [JAW], (0, 3, 0)),
        (7, 7, [HEAVY_BLEED], (0, 0, 5)),
        (8, 8, [CHEEK], (1, 1, 0)),
        (9, 10, [LONG_SCAR], (0, 1, 0)),
    ),
    "skull": table(
        (1, 2, [BRAIN, SURVIVES], (20, 0, 0)),
        (3, 4, [HEAVY_BLEED], (0, 0, 5)),
        (5, 5, [EAR], (0, 2, 3)),
        (6, 8, [SKULL_NICK], (1, 2, 0)),
        (9, 10, [LONG_SCAR], (0, 2, 0)),
    ),
    "neck": table(
        (1, 2, [THROAT], (5, 0, 0)),
        (3, 5, [ARTERY], (5, 0, 20)),
        (6, 7, [check("neck")], (0, 2, 0)),
        (8, 8, [OPEN], (1, 2, 0)),
        (9, 10, [LONG_SCAR], (0, 1, 0)),
    ),
    "limb": table(
        (1, 1, [ARTERY], (0, 0, 10)),
        (2, 4, [check("long")], (1, 1, 0)),
        (5, 7, [FLESH], (1, 1, 0)),
        (8, 10, [LONG_SCAR], (0, 1, 0)),
    ),
    "chest": table(
        (1, 1, [HEART], (5, 0, 50)),
        (2, 3, [LUNG], (3, 5, 5)),
        (4, 4, [ARTERY], (0, 0, 20)),
        (5, 5, [check("spine")], (5, 5, 0)),
        (6, 7, [check("rib")], (1, 1, 0)),
        (8, 8, [FLESH], (1, 1, 0)),
        (9, 10, [LONG_SCAR], (0, 1, 0)),
    ),
    "belly": table(
        (1, 3, [ORGAN], (0, 0, 0)),
        (4, 4, [check("spine")], (5, 5, 0)),
        (5, 5, [ARTERY], (0, 0, 20)),
        (6, 6, [INNER_ONLY_SURGERY], (0, 0, 2)),
        (7, 8, [FLESH], (1, 1, 0)),
        (9, 10, [LONG_SCAR], (0, 1, 0)),
    ),
    "groin": table(
        (1, 3, [GENITALS], (1, 3, 2)),
        (4, 5, [GUSHING], (0, 0, "2R")),
        (6, 8, [FLESH], (1, 1, 0)),
        (9, 10, [LONG_SCAR], (0, 1, 0)),
    ),
}

CRUSH_TABLES = {
    "face": table(
        (1, 1, [BRAIN, SURVIVES], (10, 0, 1)),
        (2, 2, [EYE], (0, 5, 2)),
        (3, 3, [EAR], (0, 5, 2)),
        (4, 4, [NOSE], (0, 2, 2)),
        (5, 5, [FOREHEAD], (1, 3, 0)),
        (6, 6, [JAW], (0, 3, 1)),
        (7, 7, [STRONG_PAIN], (0, 3, 0)),
        (8, 8, [CHEEKBONE], (1, 1, 0)),
        (9, 10, [BLEED_NO_STOP], (0, 1, 1)),
    ),
    "skull": table(
        (1, 2, [BRAIN, SURVIVES], (20, 0, 1)),
        (3, 5, [CRUSHED_SKULL], (3, 2, 0)),
        (6, 6, [EAR], (0, 5, 2)),
        (7, 8, [STRONG_PAIN], (0, 3, 0)),
        (9, 10, [BLEED], (0, 1, 1)),
    ),
    "neck": table(
        (1, 3, [THROAT], (5, 0, 0)),
        (4, 4, [STRONG_PAIN], (0, 3, 0)),
        (5, 6, [check("neck")], (1, 2, 0)),
        (7, 8, [INNER_NOT_WITHOUT], (0, 0, 3)),
        (9, 10, [BLEED], (0, 1, 1)),
    ),
    "limb": table(
        (1, 2, [check("long")], (1, 2, 0)),
        (3, 4, [STRONG_PAIN], (0, 3, 0)),
        (5, 8, [FLESH], (1, 1, 1)),
        (9, 10, [BLEED], (0, 1, 1)),
    ),
    "chest": table(
        (1, 1, [check("spine")], (10, 5, 0)),
        (2, 3, [check("breastbone")], (3, 3, 0)),
        (4, 4, [INNER_NOT_WITHOUT], (0, 0, 3)),
        (5, 5, [STRONG_PAIN], (0, 3, 0)),
        (6, 7, [check("rib")], (1, 1, 0)),
        (8, 8, [FLESH], (1, 1, 1)),
        (9, 10, [BLEED], (0, 1, 1)),
    ),
    "belly": table(
        (1, 2, [ORGAN], (0, 0, 0)),
        (3, 3, [check("spine")], (10, 5, 0)),
        (4, 4, [WINDED], (1, 2, 0)),
        (5, 6, [INNER_ONLY_SURGERY], (0, 0, 3)),
        (7, 9, [FLESH], (1, 1, 1)),
        (10, 10, [BLEED], (0, 1, 1)),
    ),
    "groin": table(
        (1, 4, [GENITALS], (1, 3, 2)),
        (5, 6, [INNER_ONLY_SURGERY], (0, 0, 3)),
        (7, 9, [FLESH], (1, 1, 1)),
        (10, 10, [BLEED], (0, 1, 1)),
    ),
}

STAB_TABLES = {
    "face": table(
        (1, 1, [BRAIN_STAB_FACE, SURVIVES], (10, 0, 0)),
        (2, 2, [EYE], (0, 5, 2)),
        (3, 3, [EAR], (0, 2, 3)),
        (4, 4, [NOSE], (0, 0, 3)),
        (5, 5, [FOREHEAD], (0, 3, 0)),
        (6, 6, [JAW], (0, 3, 0)),
        (7, 7, [HEAVY_BLEED], (0, 0, 5)),
        (8, 8, [CHEEK], (1, 1, 0)),
        (9, 10, [DEEP], (0, 1, 0)),
    ),
    "skull": table(
        (1, 3, [BRAIN, SURVIVES], (20, 0, 0)),
        (4, 5, [HEAVY_BLEED], (0, 0, 5)),
        (6, 6, [EAR], (0, 2, 3)),
        (7, 8, [SKULL_NICK], (1, 1, 0)),
        (9, 10, [DEEP], (0, 2, 0)),
    ),
    "neck": table(
        (1, 2, [THROAT], (5, 0, 0)),
        (3, 6, [ARTERY], (5, 0, 20)),
        (7, 7, [check("neck")], (0, 2, 0)),
        (8, 8, [OPEN], (1, 2, 0)),
        (9, 10, [DEEP], (0, 1, 0)),
    ),
    "limb": table(
        (1, 2, [ARTERY], (0, 0, 10)),
        (3, 4, [check("long")], (1, 1, 0)),
        (5, 7, [FLESH], (1, 1, 0)),
        (8, 10, [DEEP], (0, 1, 0)),
    ),
    "chest": table(
        (1, 2, [HEART], (5, 0, 50)),
        (3, 5, [LUNG], (3, 5, 5)),
        (6, 6, [ARTERY], (0, 0, 20)),
        (7, 7, [check("spine")], (5, 5, 0)),
        (8, 8, [check("rib")], (1, 1, 0)),
        (9, 9, [FLESH], (1, 1, 0)),
        (10, 10, [DEEP], (0, 1, 0)),
    ),
    "belly": table(
        (1, 3, [ORGAN], (0, 0, 0)),
        (4, 4, [check("spine")], (5, 5, 0)),
        (5, 5, [ARTERY], (0, 0, 20)),
        (6, 6, [INNER_ONLY_SURGERY], (0, 0, 2)),
        (7, 8, [FLESH], (1, 1, 0)),
        (9, 10, [DEEP], (0, 1, 0)),
    ),
    "groin": table(
        (1, 3, [GENITALS], (1, 3, 2)),
        (4, 5, [GUSHING], (0, 0, "2R")),
        (6, 8, [FLESH], (1, 1, 0)),
        (9, 10, [DEEP], (0, 1, 0)),
    ),
}


def wound_table_name(sub):
    if sub == 1:
        return "face"
    if sub == 2:
        return "skull"
    if sub == 3:
        return "neck"
    if 4 <= sub <= 13 or 17 <= sub <= 26:
        return "limb"
    return {14: "chest", 15: "belly", 16: "groin"}.get(sub)


# Base tallies as multiples of U, indexed by sub-area 1..26.
# Cutting and stabbing share one base table; crushing has no base bleeding.
_BASE_CUT_STAB = {
    1: (2, 5, 1), 2: (2, 3, 1), 3: (2, 3, 1),
    4: (1, 2, 1), 6: (1, 1, 1), 8: (1, 2, 1), 10: (1, 1, 1), 12: (1, 2, 1),
    14: (2, 1, 1), 15: (2, 2, 2), 16: (1, 2, 0),
    17: (1, 2, 1), 19: (1, 1, 1), 21: (1, 2, 1), 23: (1, 1, 1), 25: (1, 2, 1),
}
_BASE_CRUSH = {
    1: (2, 5, 0), 2: (2, 3, 0), 3: (2, 3, 0),
    4: (2, 2, 0), 6: (1, 1, 0), 8: (2, 2, 0), 10: (1, 1, 0), 12: (2, 2, 0),
    14: (2, 1, 0), 15: (1, 2, 0), 16: (1, 2, 0),
    17: (2, 2, 0), 19: (1, 1, 0), 21: (2, 2, 0), 23: (1, 1, 0), 25: (2, 2, 0),
}


def _with_twins(base):
    full = dict(base)
    for left in range(4, 13, 2):       # arms: left even, right odd
        full[left + 1] = base[left]
    for left in range(17, 26, 2):      # legs: left odd, right even
        full[left + 1] = base[left]
    assert sorted(full) == list(range(1, 27))
    return full


BASE_CUT = _with_twins(_BASE_CUT_STAB)
BASE_STAB = BASE_CUT
BASE_CRUSH = _with_twins(_BASE_CRUSH)

# Severing rules of cutting: sub-area -> (dice reduction, trauma, pain, bleed).
SEVER = {1: (2, 500, 10, 10), 2: (3, 500, 10, 10), 3: (0, 500, 10, 50),
         4: (1, 20, 20, 20), 5: (1, 20, 20, 20),
         12: (0, 5, 5, 5), 13: (0, 5, 5, 5),
         14: (3, 200, 10, 50), 15: (2, 200, 10, 50), 16: (1, 20, 30, 20),
         25: (0, 5, 5, 5), 26: (0, 5, 5, 5)}
for _s in range(6, 12):
    SEVER[_s] = (0, 10, 10, 10)
for _s in range(17, 21):
    SEVER[_s] = (1, 20, 20, 20)
for _s in range(21, 25):
    SEVER[_s] = (0, 10, 10, 10)
assert sorted(SEVER) == list(range(1, 27))

DAMAGE_TYPES = {
    1: (BASE_CUT, CUT_TABLES, CUT_CHECKS),
    2: (BASE_CRUSH, CRUSH_TABLES, CRUSH_CHECKS),
    3: (BASE_STAB, STAB_TABLES, STAB_CHECKS),
}

# ---------------------------------------------------------------------------
# Wound resolution


def bone_check(ctx, check, u, sub, strength):
    label, dice, broken, holds = check
    total = ctx.rng.dice_sum(dice(u, sub))
    ctx.out.append(label)
    if total > strength:
        ctx.out.extend(broken)
    else:
        ctx.out.append(holds)


def carry_out_row(ctx, row, checks, sub, r_damage, u, strength, tally):
    actions, amounts = row
    for action in actions:
        if isinstance(action, str):
            ctx.out.append(action)
        elif action[0] == "jaw":
            n = ctx.rng.open_d6()
            ctx.out.append("Käken: " + str(n) + " tänder trillar ut.\n")
        elif action[0] == "organ":
            ctx.out.append(ORGANS[ctx.rng.next() % 10])
        elif action[0] == "check":
            bone_check(ctx, checks[action[1]], u, sub, strength)
    for i, amount in enumerate(amounts):
        tally[i] += 2 * r_damage if amount == "2R" else amount * u


def resolve_wound(ctx, damage_type, sub, r_damage, wound_die, strength,
                  lethal_choice):
    if damage_type not in DAMAGE_TYPES:
        return
    base, tables, checks = DAMAGE_TYPES[damage_type]
    rolls = tdiv(r_damage, 10)
    u = rolls + 1
    sever_dice = rolls + (1 if lethal_choice == 2 else 0)
    tally = [0, 0, 0]
    if 1 <= sub <= 26:
        tally = [m * u for m in base[sub]]
        rows = tables[wound_table_name(sub)]
        if wound_die != 0:
            for _ in range(rolls):
                r = cmod(ctx.rng.next(), wound_die) + 1
                if 1 <= r <= 10:
                    carry_out_row(ctx, rows[r], checks, sub, r_damage, u,
                                  strength, tally)
        if damage_type == 1:
            reduction, *amounts = SEVER[sub]
            total = ctx.rng.dice_sum(sever_dice - reduction)
            if total > strength:
                ctx.out.append(sub_area_name(sub) + " är av.\n")
                for i in range(3):
                    tally[i] += amounts[i]
    ctx.out.append("Trauma        : " + str(tally[0]) + "\n")
    ctx.out.append("Smärta        : " + str(tally[1]) + "\n")
    ctx.out.append("Blödningstakt : " + str(tally[2]) + "\n")


# ---------------------------------------------------------------------------
# The consultation


class Context:
    def __init__(self, seed, data):
        self.out = []
        self.rng = Rng()
        self.rng.seed(seed)
        self.answers = Answers(data, self.out)


def ask(ctx, *texts):
    prompt = "".join(texts)
    ctx.out.append(prompt)
    return ctx.answers.read(prompt)


def consultation(ctx):
    damage_type = ask(ctx, "1: Huggskada \n", "2: Krossskada \n",
                      "3: Stickskada \n")
    lethal_choice = 0
    if damage_type == 1:
        lethal_choice = ask(ctx, "1: Använder inte dödande anfall.\n",
                            "2: Använder dödande anfall.\n")

    mode = ask(ctx, "1: Slumpa normalt\n", "2: Slumpa högt\n",
               "3: Slumpa lågt\n", "4: Välj träffområde\n",
               "5: Välj delområde\n")
    if 1 <= mode <= 3:
        sub = roll_hit_location(ctx, damage_type, mode - 1, False)
    elif mode == 4:
        sub = roll_hit_location(ctx, damage_type, 3, True)
    elif mode == 5:
        sub = ask(ctx, "Skriv in delområde: ")
    else:
        sub = mode

    armour = ask(ctx, "Finns det någon rustning på område ", sub_area_name(sub),
                 "?\n", "1: Ja\n", "2: Nej\n")
    if armour == 1:
        absorption = ask(ctx, "Absorbering: ")
    elif armour == 2:
        absorption = 0
    else:
        absorption = armour

    total = ask(ctx, "Skriv in din skada (0 = slump): ")
    if total <= 0:
        dice_count = ask(ctx, "Skriv in antalet tärningar : ")
        modifier = ask(ctx, "Skriv in modifiering : ")
        total += ctx.rng.dice_sum(dice_count)
        total += modifier

    wound_die = ask(ctx, "1: Utan målpunkter.\n", "2: Med målpunkter.\n")
    wound_die = {1: 10, 2: 6}.get(wound_die, wound_die)

    quick = ask(ctx, "1. Använder inte kvickt anfall eller liknande.\n",
                "2. Använder kvickt anfall eller liknande.\n")
    if quick == 2:
        total = tdiv(total, 2)

    strength = ask(ctx, "Försvararens styrka: ")
    toughness = ask(ctx, "Försvararens tålighet: ")

    reduced = total - absorption
    ctx.out.append("Delområde : " + sub_area_name(sub) + "\n")
    ctx.out.append("Total skada: " + str(total) + "\n")
    ctx.out.append("Reducerad skada: " + str(reduced) + "\n")

    resolve_wound(ctx, damage_type, sub, reduced, wound_die, strength,
                  lethal_choice)

    ctx.out.append(knockback_text(total, strength, toughness))
    ctx.out.append("Kom ihåg utmattning! \n")


def knockback_text(total, strength, toughness):
    both = strength + toughness
    if total > both:
        k = tdiv(total - both, 5) + 1
        return "Försvararen flyger bak " + str(k) + "m. Och faller till marken.\n"
    half = tdiv(both, 2)
    if total > half:
        k = tdiv(total - half, 5) + 1
        return ("Försvararen knuffas tillbaka " + str(k)
                + "m. I öppningsavstånd.\n")
    return ""


END_OF_INPUT = "skada: indata tog slut innan alla frågor var besvarade.\n"


def run(seed, data):
    """One run of skada: (stdout bytes, stderr bytes, exit status)."""
    ctx = Context(seed, data)
    try:
        consultation(ctx)
    except EndOfInput:
        return "".join(ctx.out).encode("utf-8"), END_OF_INPUT.encode(), 1
    return "".join(ctx.out).encode("utf-8"), b"", 0


def main(argv):
    if len(argv) != 3 or argv[1] != "--seed":
        sys.stderr.write("usage: skada_model.py --seed N\n")
        return 2
    seed = int(argv[2])
    if not 0 <= seed <= 0xFFFFFFFF:
        sys.stderr.write("seed must be 0..4294967295\n")
        return 2
    out, err, status = run(seed, sys.stdin.buffer.read())
    sys.stdout.buffer.write(out)
    sys.stdout.buffer.flush()
    sys.stderr.buffer.write(err)
    sys.stderr.buffer.flush()
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
