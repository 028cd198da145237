"""A cut to the skull with a damage of one million: 100000 wound rolls.

The skull's wound table runs no bone check and no sub-roll, so every draw after the answers is
one wound roll, and the whole report follows from the generator and that table alone; it is
worked out here.
"""

from skada_run import (AIM_MENU, CLEAR, DAMAGE_PROMPT, DAMAGE_TYPE_MENU, LETHAL_MENU,
                       LOCATION_MENU, QUICK_MENU, REMINDER, STRENGTH_PROMPT, SUB_AREA_PROMPT,
                       TOUGHNESS_PROMPT, Ask, Consultation, Text, armour_question, summary, tally,
                       thrown)

SEED = 2024
DAMAGE = 1000000
UNIT = DAMAGE // 10 + 1
ROLLS = DAMAGE // 10

BRAIN = ("Hjärna: Rollspelersonens hjärna har skadats vilket kan ge upphov till extremt allvaliga "
         "biverkningar.\nDet finns dock en liten chans att rollpersonen överlever.\n")
# The cutting wound table of the skull: row -> (texts, trauma, pain, bleeding in units).
SKULL_ROWS = {
    1: (BRAIN, 20, 0, 0), 2: (BRAIN, 20, 0, 0),
    3: ("Kraftig blödning. \n", 0, 0, 5), 4: ("Kraftig blödning. \n", 0, 0, 5),
    5: ("Öra: Hör -1. \n", 0, 2, 3),
    6: ("Jack i kraniet. \n", 1, 2, 0), 7: ("Jack i kraniet. \n", 1, 2, 0),
    8: ("Jack i kraniet. \n", 1, 2, 0),
    9: ("Långt sår: Kraftigt ärr.\n", 0, 2, 0), 10: ("Långt sår: Kraftigt ärr.\n", 0, 2, 0),
}


def wound_report():
    """The wound texts and tally of the hit, from the seed's draws."""
    state = SEED
    texts = []
    trauma, pain, bleeding = 2 * UNIT, 3 * UNIT, UNIT  # the skull's base tally
    for _ in range(ROLLS):
        state = (state * 1103515245 + 12345) % 2**32
        text, t, p, b = SKULL_ROWS[((state >> 16) & 32767) % 10 + 1]
        texts.append(text)
        trauma, pain, bleeding = trauma + t * UNIT, pain + p * UNIT, bleeding + b * UNIT
    # Severing: 100000 dice less 3 for the skull, at least 99997 against a strength of 12.
    texts.append("Skalle är av.\n")
    trauma, pain, bleeding = trauma + 500, pain + 10, bleeding + 10
    return "".join(texts), tally(trauma, pain, bleeding)


WOUNDS, TALLY = wound_report()

# (1000000 - 22) / 5 + 1 metres.
ENDING = TALLY + thrown(199996) + REMINDER

HUGE_CUT = Consultation("a cut of one million to the skull", SEED, (
    Ask(DAMAGE_TYPE_MENU, "1"), CLEAR,
    Ask(LETHAL_MENU, "1"), CLEAR,
    Ask(LOCATION_MENU, "5"), Ask(SUB_AREA_PROMPT, "2"), CLEAR,
    Ask(armour_question("Skalle"), "2"), CLEAR, CLEAR,
    Ask(DAMAGE_PROMPT, str(DAMAGE)),
    Ask(AIM_MENU, "1"), CLEAR,
    Ask(QUICK_MENU, "1"), CLEAR,
    Ask(STRENGTH_PROMPT, "12"), Ask(TOUGHNESS_PROMPT, "10"), CLEAR, CLEAR,
    Text(summary("Skalle", DAMAGE, DAMAGE) + WOUNDS + ENDING),
))

