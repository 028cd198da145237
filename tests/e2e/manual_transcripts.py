"""The hand-worked consultations of transcripts.py again, with the game master's own dice.

Each takes the rolls its drawn twin came out with, as listed beside that twin, and types them in
where the dice questions ask for them; every other line is the twin's. Wound rolls are the face
rolled (row r for a roll of r), a T10 for a location is the face read on the table (10 for a
draw of 0), and a sum of open-ended dice is their total.
"""

from skada_run import (ABSORPTION_PROMPT, AIM_MENU, AREA_MENU, CLEAR, DAMAGE_PROMPT,
                       DAMAGE_TYPE_MENU, DICE_PROMPT, LETHAL_MENU, LOCATION_MENU, MODIFIER_PROMPT,
                       NOT_A_NUMBER, QUICK_MENU, REMINDER, STRENGTH_PROMPT, SUB_AREA_PROMPT, TOUGHNESS_PROMPT,
                       WEAPON_STUCK, Ask, Consultation, Text, armour_question, pushed, summary,
                       tally, thrown)

AREA_DIE = "Slå T10 för träffområde: "
SUB_AREA_DIE = "Slå T10 för delområde: "


def wound_die(sides, number, of):
    return f"Slå T{sides} för sår {number} av {of}: "


def open_dice(count, purpose):
    return f"Slå OB{count}T6 för {purpose}: "


MOST_OPEN_DICE_TOTAL = 10**15


def outside_notice(prompt):
    """What a whole number outside the question's range gets: a sum of open-ended dice names its
    range, from the number of dice up; a single die, the notice of any bad answer."""
    if not prompt.startswith("Slå OB"):
        return NOT_A_NUMBER
    count = int(prompt[len("Slå OB"):prompt.index("T6")])
    return f"Svara med ett heltal från {count} till {MOST_OPEN_DICE_TOTAL}.\n"


# The lethal cut typed onto the neck: the damage dice come to 44, the wound rolls are 7, 10, 6
# and 8, the neck vertebrae hold at 12 and break at 20 (5 dice each), the severing dice make 16.
CUT_NECK = Consultation("own dice: cutting, lethal, typed neck, dice damage", 0, (
    Ask(DAMAGE_TYPE_MENU, "1"), CLEAR,
    Ask(LETHAL_MENU, "2"), CLEAR,
    Ask(LOCATION_MENU, "5"), Ask(SUB_AREA_PROMPT, "3"), CLEAR,
    Ask(armour_question("Hals"), "1"), CLEAR,
    Ask(ABSORPTION_PROMPT, "3"), CLEAR,
    Ask(DAMAGE_PROMPT, "0"), Ask(DICE_PROMPT, "8"), Ask(MODIFIER_PROMPT, "2"),
    Ask(open_dice(8, "skadan"), "44"),
    Ask(AIM_MENU, "1"), CLEAR,
    Ask(QUICK_MENU, "1"), CLEAR,
    Ask(STRENGTH_PROMPT, "12"), Ask(TOUGHNESS_PROMPT, "10"), CLEAR, CLEAR,
    Text(summary("Hals", 46, 43)),
    Ask(wound_die(10, 1, 4), "7"), Ask(open_dice(5, "Nackkotor"), "12"),
    Text("Nackkotor: Nackkotan klarar sig från att brytas.\n"),
    Ask(wound_die(10, 2, 4), "10"),
    Text("Långt sår: Kraftigt ärr.\n"),
    Ask(wound_die(10, 3, 4), "6"), Ask(open_dice(5, "Nackkotor"), "20"),
    Text("Nackkotor: Nackkotan bruten... Vapnet har fastnat.\n" + WEAPON_STUCK),
    Ask(wound_die(10, 4, 4), "8"),
    Text("Öppet sår. "),
    Ask(open_dice(5, "avhuggning"), "16"),
    Text("Hals är av.\n" + tally(515, 60, 55) + thrown(5) + REMINDER),
))

# The crushing blow on a normal roll: T10 1 is Huvud, then 7 is Skalle; the quick attack halves
# 45 to 22, two T6 wound rolls (aim points) of 2 and 3.
CRUSH_SKULL = Consultation("own dice: crushing, normal roll, quick attack, aim points", 0, (
    Ask(DAMAGE_TYPE_MENU, "2"), CLEAR,
    Ask(LOCATION_MENU, "1"), CLEAR,
    Ask(AREA_DIE, "1"), Ask(SUB_AREA_DIE, "7"), CLEAR,
    Ask(armour_question("Skalle"), "2"), CLEAR, CLEAR,
    Ask(DAMAGE_PROMPT, "45"),
    Ask(AIM_MENU, "2"), CLEAR,
    Ask(QUICK_MENU, "2"), CLEAR,
    Ask(STRENGTH_PROMPT, "12"), Ask(TOUGHNESS_PROMPT, "10"), CLEAR, CLEAR,
    Text(summary("Skalle", 22, 22)),
    Ask(wound_die(6, 1, 2), "2"),
    Text("Hjärna: Rollspelersonens hjärna har skadats vilket kan ge upphov till extremt "
         "allvaliga biverkningar.\n"
         "Det finns dock en liten chans att rollpersonen överlever.\n"),
    Ask(wound_die(6, 2, 2), "3"),
    Text("Krossad skalle. Skallbenet sprucket" + tally(75, 15, 3) + pushed(3) + REMINDER),
))

# The stab on the chosen area Huvud: no area die, the sub-area T10 9 is Hals; wound rolls 8, 7
# and 7, the neck vertebrae (4 dice) breaking at 14 and holding at 9.
STAB_NECK = Consultation("own dice: stabbing, chosen area, armour answer as absorption", 0, (
    Ask(DAMAGE_TYPE_MENU, "3"), CLEAR,
    Ask(LOCATION_MENU, "4"), CLEAR,
    Ask(AREA_MENU, "1"), Ask(SUB_AREA_DIE, "9"), CLEAR,
    Ask(armour_question("Hals"), "4"), CLEAR, CLEAR,
    Ask(DAMAGE_PROMPT, "40"),
    Ask(AIM_MENU, "1"), CLEAR,
    Ask(QUICK_MENU, "1"), CLEAR,
    Ask(STRENGTH_PROMPT, "12"), Ask(TOUGHNESS_PROMPT, "68"), CLEAR, CLEAR,
    Text(summary("Hals", 40, 36)),
    Ask(wound_die(10, 1, 3), "8"),
    Text("Öppet sår. "),
    Ask(wound_die(10, 2, 3), "7"), Ask(open_dice(4, "Nackkotor"), "14"),
    Text("Nackkotor: Nacken bruten... Vapnet har fastnat.\n" + WEAPON_STUCK),
    Ask(wound_die(10, 3, 3), "7"), Ask(open_dice(4, "Nackkotor"), "9"),
    Text("Nackkotor: Nacken klarar sig från att bryatas\n" + "." + tally(12, 36, 4) + REMINDER),
))

ALL = (CUT_NECK, CRUSH_SKULL, STAB_NECK)
