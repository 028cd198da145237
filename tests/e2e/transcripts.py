"""Whole consultations worked out by hand: seed and answers in, every line of the output.

Each expected report was derived from the game's rules, draw by draw, not taken from the program:
the generator is state = state * 1103515245 + 12345 (mod 2^32), draw = (state >> 16) & 32767;
a location draw and a wound roll on a ten-row table are draw mod 10 (plus 1 for the roll), an
open-ended die is draw mod 6 with a 0 turning into two further dice. The draws of each seed are
listed beside the consultation with what they decide.
"""

from skada_run import (ABSORPTION_PROMPT, AIM_MENU, AREA_MENU, CLEAR, DAMAGE_PROMPT,
                       DAMAGE_TYPE_MENU, DICE_PROMPT, LETHAL_MENU, LOCATION_MENU, MODIFIER_PROMPT,
                       QUICK_MENU, REMINDER, STRENGTH_PROMPT, SUB_AREA_PROMPT, TOUGHNESS_PROMPT,
                       WEAPON_STUCK, Ask, Consultation, Text, armour_question, pushed, summary,
                       tally, thrown)

# A lethal cut typed onto the neck (Hals), armour absorbing 3, the damage rolled on 8 dice + 2.
#
# Seed 399. No location draws (the sub-area is typed).
#   Damage dice (draw mod 6): 1044->0 six: 12106->4, 27389->5 = 9 | 21125->5 | 19978->4 |
#     30348->0 six: 9929->5, 18412->4 = 9 | 5656->4 | 19985->5 | 18058->4 | 29044->4.
#     Sum 44; total damage 0 + 44 + 2 = 46; reduced 46 - 3 = 43; U = 5; 4 wound rolls;
#     severing dice 43 / 10 + 1 (lethal) = 5, no reduction on the neck.
#   Roll 1: 28526 mod 10 = 6 -> row 7, neck vertebrae, U = 5 dice: 10849->1 | 8724->0 six:
#     (11178->0 six: 11737->1, 10340->2 = 3) + 10291->1 = 4 | 25987->1 | 13481->5 | 4069->1.
#     Sum 12, not above strength 12: holds. Pain +2U.
#   Roll 2: 13689 mod 10 = 9 -> row 10, long cut. Pain +U.
#   Roll 3: 15675 mod 10 = 5 -> row 6, neck vertebrae: 18531->3 | 457->1 | 3018->0 six:
#     3824->2, 20267->5 = 7 | 19980->0 six: 13988->2, 20733->3 = 5 | 11248->4. Sum 20: broken.
#     Pain +2U.
#   Roll 4: 11647 mod 10 = 7 -> row 8, "Öppet sår. " without a line break. Trauma +U, pain +2U.
#   Severing, 5 dice: 26671->1, 23063->5, 8277->3, 23363->5, 6920->2 = 16 > 12: Hals is cut off,
#     +500 trauma, +10 pain, +50 bleeding.
#   Tally: base 2U, 3U, U = 10, 15, 5; trauma 10 + 5 + 500 = 515; pain 15 + 10 + 5 + 10 + 10 + 10
#     = 60; bleeding 5 + 50 = 55.
#   Knockback: 46 > 12 + 10, (46 - 22) / 5 + 1 = 5 metres, thrown.
CUT_NECK = Consultation("cutting, lethal, typed neck, dice damage", 399, (
    Ask(DAMAGE_TYPE_MENU, "1"), CLEAR,
    Ask(LETHAL_MENU, "2"), CLEAR,
    Ask(LOCATION_MENU, "5"), Ask(SUB_AREA_PROMPT, "3"), CLEAR,
    Ask(armour_question("Hals"), "1"), CLEAR,
    Ask(ABSORPTION_PROMPT, "3"), CLEAR,
    Ask(DAMAGE_PROMPT, "0"), Ask(DICE_PROMPT, "8"), Ask(MODIFIER_PROMPT, "2"),
    Ask(AIM_MENU, "1"), CLEAR,
    Ask(QUICK_MENU, "1"), CLEAR,
    Ask(STRENGTH_PROMPT, "12"), Ask(TOUGHNESS_PROMPT, "10"), CLEAR, CLEAR,
    Text(summary("Hals", 46, 43)
         + "Nackkotor: Nackkotan klarar sig från att brytas.\n"
         + "Långt sår: Kraftigt ärr.\n"
         + "Nackkotor: Nackkotan bruten... Vapnet har fastnat.\n" + WEAPON_STUCK
         + "Öppet sår. Hals är av.\n"
         + tally(515, 60, 55)
         + thrown(5)
         + REMINDER),
))

# A crushing blow on a normal location roll, no armour, damage 45 halved by a quick attack, with
# aim points (wound die 6).
#
# Seed 56. Location: area draw 25441 mod 10 = 1 -> Huvud; sub-area draw 26477 mod 10 = 7 ->
#   Skalle. Total damage 45 / 2 = 22; reduced 22; U = 3; 2 wound rolls of draw mod 6 + 1.
#   Roll 1: 17029 mod 6 = 1 -> row 2, the brain. Trauma +20U, bleeding +U.
#   Roll 2: 26576 mod 6 = 2 -> row 3, "Krossad skalle. Skallbenet sprucket" without a line
#     break, so the first tally line follows on the same line. Trauma +3U, pain +2U.
#   Tally: base 2U, 3U, 0 = 6, 9, 0; trauma 6 + 60 + 9 = 75; pain 9 + 6 = 15; bleeding 3.
#   Knockback: 22 is not above 12 + 10 but above 11: (22 - 11) / 5 + 1 = 3 metres, pushed.
CRUSH_SKULL = Consultation("crushing, normal roll, quick attack, aim points", 56, (
    Ask(DAMAGE_TYPE_MENU, "2"), CLEAR,
    Ask(LOCATION_MENU, "1"), CLEAR, CLEAR,
    Ask(armour_question("Skalle"), "2"), CLEAR, CLEAR,
    Ask(DAMAGE_PROMPT, "45"),
    Ask(AIM_MENU, "2"), CLEAR,
    Ask(QUICK_MENU, "2"), CLEAR,
    Ask(STRENGTH_PROMPT, "12"), Ask(TOUGHNESS_PROMPT, "10"), CLEAR, CLEAR,
    Text(summary("Skalle", 22, 22)
         + "Hjärna: Rollspelersonens hjärna har skadats vilket kan ge upphov till extremt "
           "allvaliga biverkningar.\n"
         + "Det finns dock en liten chans att rollpersonen överlever.\n"
         + "Krossad skalle. Skallbenet sprucket"
         + tally(75, 15, 3)
         + pushed(3)
         + REMINDER),
))

# A stab on a chosen area (Huvud), the armour answer 4 used as the absorption itself, damage 40.
#
# Seed 2416. Location: both draws are made, the area draw 16260 is thrown away; sub-area draw
#   12909 mod 10 = 9 -> Hals. Reduced 40 - 4 = 36; U = 4; 3 wound rolls.
#   Roll 1: 18857 mod 10 = 7 -> row 8, "Öppet sår. " without a line break. Trauma +U, pain +2U.
#   Roll 2: 13236 mod 10 = 6 -> row 7, neck vertebrae, U = 4 dice: 20420->2, 12701->5, 1516->4,
#     2823->3 = 14 > 12: broken. Pain +2U.
#   Roll 3: 30536 mod 10 = 6 -> row 7 again: 15510->0 six: 1621->1, 19651->1 = 2 | 21591->3 |
#     1416->0 six: 28105->1, 16544->2 = 3 | 10591->1. Sum 9: holds, and the holds text puts
#     its full stop after the line break, in front of the first tally line. Pain +2U.
#   Tally: base 2U, 3U, U = 8, 12, 4; trauma 8 + 4 = 12; pain 12 + 8 + 8 + 8 = 36; bleeding 4.
#   Knockback: 40 is not above 12 + 68 = 80 nor above its half 40: no line.
STAB_NECK = Consultation("stabbing, chosen area, armour answer as absorption", 2416, (
    Ask(DAMAGE_TYPE_MENU, "3"), CLEAR,
    Ask(LOCATION_MENU, "4"), CLEAR,
    Ask(AREA_MENU, "1"), CLEAR,
    Ask(armour_question("Hals"), "4"), CLEAR, CLEAR,
    Ask(DAMAGE_PROMPT, "40"),
    Ask(AIM_MENU, "1"), CLEAR,
    Ask(QUICK_MENU, "1"), CLEAR,
    Ask(STRENGTH_PROMPT, "12"), Ask(TOUGHNESS_PROMPT, "68"), CLEAR, CLEAR,
    Text(summary("Hals", 40, 36)
         + "Öppet sår. Nackkotor: Nacken bruten... Vapnet har fastnat.\n" + WEAPON_STUCK
         + "Nackkotor: Nacken klarar sig från att bryatas\n"
         + "." + tally(12, 36, 4)
         + REMINDER),
))

# Crushing with the location answer 0: no sub-area. Damage 0 + no dice + 3, halved to 1.
#   No draw is made at all. The sub-area is named "FEL!!!!!!!"; the wound stage reports zeros.
#   Absorption 7 (the armour answer itself): reduced 1 - 7 = -6.
#   Knockback with strength 0, toughness 1: 1 is not above 1 but above 0: 1 / 5 + 1 = 1, pushed.
CRUSH_NOWHERE = Consultation("crushing, location answer 0, no dice", 1, (
    Ask(DAMAGE_TYPE_MENU, "2"), CLEAR,
    Ask(LOCATION_MENU, "0"), CLEAR,
    Ask(armour_question("FEL!!!!!!!"), "7"), CLEAR, CLEAR,
    Ask(DAMAGE_PROMPT, "0"), Ask(DICE_PROMPT, "0"), Ask(MODIFIER_PROMPT, "3"),
    Ask(AIM_MENU, "3"), CLEAR,
    Ask(QUICK_MENU, "2"), CLEAR,
    Ask(STRENGTH_PROMPT, "0"), Ask(TOUGHNESS_PROMPT, "1"), CLEAR, CLEAR,
    Text(summary("FEL!!!!!!!", 1, -6) + tally(0, 0, 0) + pushed(1) + REMINDER),
))

# Damage type 9, which has no wound stage, with the location answer 6 (Vänster överarm itself).
#   No draw is made. Typed damage -2 plus no dice plus 0 is -2, halved to -1; no armour.
#   The summary is followed directly by the reminder: no wound text, no tally, no knockback.
#   Since nothing is drawn, the report is the same for every seed, also the clock's.
NO_WOUND_STAGE = Consultation("damage type without wounds, location answer 6", 7, (
    Ask(DAMAGE_TYPE_MENU, "9"), CLEAR,
    Ask(LOCATION_MENU, "6"), CLEAR,
    Ask(armour_question("Vänster överarm"), "2"), CLEAR, CLEAR,
    Ask(DAMAGE_PROMPT, "-2"), Ask(DICE_PROMPT, "0"), Ask(MODIFIER_PROMPT, "0"),
    Ask(AIM_MENU, "1"), CLEAR,
    Ask(QUICK_MENU, "2"), CLEAR,
    Ask(STRENGTH_PROMPT, "12"), Ask(TOUGHNESS_PROMPT, "10"), CLEAR, CLEAR,
    Text(summary("Vänster överarm", -1, -1) + REMINDER),
))

ALL = (CUT_NECK, CRUSH_SKULL, STAB_NECK, CRUSH_NOWHERE, NO_WOUND_STAGE)
