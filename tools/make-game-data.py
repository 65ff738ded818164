#!/usr/bin/env python3
"""Writes the packed design documents under assets/Resources/Data/.

The documents are hand-tuned content; this script keeps them consistent with each other (every level has a
progress record, every food key of a level exists, the movement document covers every pair of positions).
Run it after changing a value here, and commit its output.
"""
import json
import pathlib

DATA = pathlib.Path(__file__).resolve().parent.parent / "assets" / "Resources" / "Data"

FOODS = [
    # key, name, points, spin
    ("Apple", "Crunchy Apple", 10, "Rotate_N_Revolve"),
    ("Burger", "Double Burger", 15, "Rotate"),
    ("Donut", "Pink Donut", 12, "Rotate_N_Revolve"),
    ("Pizza", "Pizza Slice", 15, "Rotate"),
    ("Banana", "Banana", 10, "Rotate_N_Revolve"),
    ("Cupcake", "Cupcake", 20, "Rotate"),
]

# The levels, three worlds of seven. Each brings one new thing (a food, an animal, a faster walk, a wider
# pattern, a bird) every two or three levels, and grants each locked ability where it starts to matter:
# the meter reset once the meter drains faster, the animals' ability with the first animal, the whirlwind with
# the outer spots, the freeze with the quicker walks, the bull's-eye with the widest patterns.
# key, scene, movements, idle time, target, drain per second, loss per miss, gain per hit, foods, animals, unlocks
LEVELS = [
    (1, "Garden", "2,4,6", 3.5, 480, 0.8, 2.4, 3, "Apple,Banana,Donut", "NA", "NA"),
    (2, "Garden", "1,2,4,5,6", 3.3, 610, 1.56, 8.4, 4, "Apple,Banana,Donut,Burger", "NA", "BarometerReduction~2"),
    (3, "Garden", "1,2,4,5,6", 3.2, 720, 1.58, 8.8, 4, "Apple,Banana,Donut,Burger", "Dog", "FeedTheAnimal~2"),
    (4, "Garden", "2,3,4,6,7", 3.1, 830, 2.02, 9.2, 4, "Apple,Donut,Burger,Pizza", "Dog", "VaccumInhaler~2"),
    (5, "Garden", "1,2,3,4,5,6,7", 3.0, 930, 1.91, 9.6, 4, "Apple,Donut,Burger,Pizza", "Dog", "NA"),
    (6, "Garden", "1,2,3,4,5,6,7", 2.9, 1020, 1.88, 10.0, 4, "Apple,Banana,Burger,Pizza", "Dog,Cat", "FreezMove~2"),
    (7, "Garden", "1,2,3,4,5,6,7", 2.8, 1120, 2.1, 10.4, 4, "Apple,Banana,Burger,Pizza,Cupcake",
     "Dog,Cat,Bird", "NA"),
    (8, "Beach", "1,2,3,4,5,6,7", 2.8, 1130, 1.91, 10.8, 4, "Apple,Banana,Donut,Cupcake", "Dog", "NA"),
    (9, "Beach", "1,3,4,5,7", 2.7, 1020, 1.82, 11.2, 4, "Apple,Banana,Donut,Cupcake", "Goose", "BullsEye~2"),
    (10, "Beach", "1,3,4,5,7", 2.7, 1180, 1.79, 11.6, 4, "Apple,Burger,Donut,Cupcake", "Dog,Goose", "NA"),
    (11, "Beach", "2,3,6,7", 2.6, 1220, 1.65, 12.0, 4, "Apple,Burger,Donut,Cupcake", "Dog,Goose", "NA"),
    (12, "Beach", "2,3,6,7", 2.6, 1190, 1.81, 12.4, 4, "Apple,Burger,Pizza,Cupcake", "Goose,Cat,Bird", "NA"),
    (13, "Beach", "1,2,3,4,5,6,7", 2.5, 1140, 1.64, 12.8, 4, "Apple,Burger,Pizza,Cupcake", "Goose,Cat", "NA"),
    (14, "Beach", "1,2,3,4,5,6,7", 2.5, 1120, 1.72, 13.2, 4, "Apple,Banana,Burger,Pizza,Donut,Cupcake",
     "Dog,Goose", "NA"),
    (15, "Kitchen", "1,2,3,4,5,6,7", 2.5, 940, 1.78, 13.6, 4, "Apple,Banana,Burger,Pizza", "Cat", "NA"),
    (16, "Kitchen", "1,2,3,4,5,6,7", 2.4, 840, 2.05, 14.0, 4, "Apple,Banana,Burger,Pizza", "Cat,Dog", "NA"),
    (17, "Kitchen", "1,3,5,7", 2.4, 520, 2.51, 14.4, 4, "Apple,Burger,Pizza,Cupcake", "Cat,Dog", "NA"),
    (18, "Kitchen", "1,3,5,7", 2.3, 930, 1.41, 14.8, 4, "Apple,Burger,Pizza,Cupcake", "Cat,Dog,Bird", "NA"),
    (19, "Kitchen", "2,3,6,7", 2.3, 570, 2.29, 15.2, 4, "Burger,Pizza,Donut,Cupcake", "Cat,Goose", "NA"),
    (20, "Kitchen", "2,3,6,7", 2.2, 590, 1.61, 15.6, 4, "Apple,Banana,Burger,Pizza,Donut,Cupcake", "Cat,Goose", "NA"),
    (21, "Kitchen", "1,2,3,4,5,6,7", 2.2, 880, 1.65, 16.0, 4, "Apple,Banana,Burger,Pizza,Donut,Cupcake",
     "Cat,Goose,Bird", "NA"),
]


# The names are the keys of the shop's description table (src/ui/ShopUIPanel.cpp), spelt as it spells them;
# players read the titles of that table, and the names only in the shop's messages.
ABILITIES = [
    # key, name, duration, flags
    ("StreakMultiplier", "Streak Multiplier", 10, {}),
    ("VaccumInhaler", "Vacume Inhaler", 10, {"Magnet": True}),
    ("BarometerReduction", "Barometer Reduction", 3, {"RedZoneShrink": True}),
    ("FreezMove", "Freez Move", 10, {"FreezMovement": True}),
    ("BullsEye", "Bulls Eye", 10, {"TeleportCharacter": True}),
    ("FeedTheAnimal", "Feed The Animal", 10, {}),
]


def game_data():
    levels = [
        {
            "Key": key, "GMDeductionPerSecond": drain, "GMDeductionPerThrow": miss, "GMAdditionPerThrow": hit,
            "TransitionSpeed": 0.35, "CharacterIdleTime": idle, "Movements": moves, "AbilityUnlocked": unlock,
            "Scene": scene, "FoodItems": foods, "Obstacles": animals, "Time": 100, "TargetScore": target,
        }
        for key, scene, moves, idle, target, drain, miss, hit, foods, animals, unlock in LEVELS
    ]
    flags = ["RedZoneShrink", "FreezMovement", "Magnet", "SwitchCharacter", "TeleportCharacter"]
    abilities = [
        dict({"Key": key, "Name": name, "Description": "", "Count": 0, "Duration": duration, "ScoreFactor": 0},
             **{flag: bool(extra.get(flag)) for flag in flags})
        for key, name, duration, extra in ABILITIES
    ]
    return {
        "LevelInfos": levels,
        "Abilities": abilities,
        "Obstacles": [
            {"Key": "Dog", "Name": "Dog", "Description": "", "Level": 3, "Accuracy": 0.3, "Aa": ""},
            {"Key": "Cat", "Name": "Cat", "Description": "", "Level": 5, "Accuracy": 0.4, "Aa": ""},
        ],
        "FoodItems": [
            {"Key": key, "Name": name, "Description": "", "Points": points, "Probabilty": 1,
             "AllowedRotation": spin}
            for key, name, points, spin in FOODS
        ],
        "CoinsStoreItems": [],
        "AbilitiesStoreItems": [],
        "GrumpelMeterCalculatorRules": [
            {"Key": "Red", "From": 20, "To": 40},
            {"Key": "Yellow", "From": 40, "To": 70},
            {"Key": "Green", "From": 70, "To": 100},
        ],
        "NoOfStars": [
            {"Key": 1, "From": 0, "To": 59, "Coins": 0},
            {"Key": 2, "From": 60, "To": 84, "Coins": 0},
            {"Key": 3, "From": 85, "To": 100, "Coins": 0},
        ],
        # The streak ability jumps to entry 2 and promises "x2 points": that entry doubles. A streak of hits
        # passes it at its 7th hit, so hits pay as they did before (3X from the 8th, 4X from the 11th).
        "streak": [
            {"Counter": 3, "Multiplier": 1},
            {"Counter": 6, "Multiplier": 2},
            {"Counter": 7, "Multiplier": 2},
            {"Counter": 10, "Multiplier": 3},
            {"Counter": 1000000, "Multiplier": 4},
        ],
    }


def shop_data():
    # Coin packs show their price with its label (the currency's picture is only on ability offers).
    items = [
        {"Cost": 1, "Currency": "Gems", "Key": "Coins", "SubKey": "", "Value": 500, "localCurrency": "Gem"},
        {"Cost": 3, "Currency": "Gems", "Key": "Coins", "SubKey": "", "Value": 2000, "localCurrency": "Gems"},
        {"Cost": 5, "Currency": "Gems", "Key": "Coins", "SubKey": "", "Value": 4000, "localCurrency": "Gems"},
    ]
    # Packs of three uses, dearer the more an ability saves a level. A won level pays its score in coins
    # (about its target), so a player who wins most levels once affords about one pack every two levels:
    # the targets of all levels add up to some 19 000 coins, ten to twelve packs.
    prices = {"StreakMultiplier": 1400, "VaccumInhaler": 1700, "BarometerReduction": 1200, "FreezMove": 1500,
              "BullsEye": 1800}
    for key, price in prices.items():
        items.append({"Cost": price, "Currency": "Coins", "Key": "Abilities", "SubKey": key, "Value": 3})
    return {"ShopItems": items}


def player_data():
    boosters = {"Coins": 200, "Gems": 5}
    for key, *_ in ABILITIES:
        boosters[key] = -1  # locked until a level grants it
    boosters["StreakMultiplier"] = 1
    levels = [{"LevelID": key, "Unlocked": key == 1, "Stars": 0, "Scores": 0, "BestScore": 0}
              for key, *_ in LEVELS]
    # Version: the layout of the progress file, so that a later game can bring an older file up to date.
    return {"Version": 1, "Boosters": boosters, "PlayerLevels": levels}


# Where each standing position 1..7 stands on the grid of the character's steps, as (column, row) from the
# start position 4: a column is a side step to the player's right (world +x, 0.7 m), a row a step back, away
# from the player (world +z, 1.05 m); see src/content/PlayField.h. The left side is 1 to 3, the right side 5
# to 7, each from the front row (two steps before the middle row) to the back (five steps behind it).
GRID = {1: (-1, -2), 2: (-1, 0), 3: (-2, 5), 4: (0, 0), 5: (1, -2), 6: (1, 0), 7: (2, 5)}


def transition_data():
    # A step to the character's LEFT moves one column to the player's right (it faces the player), FRONT one
    # row toward the player. A walk goes diagonally while it changes both, then straight. Where a step ends
    # between spots the character walks straight on (src/gameplay/CharacterMovement.cpp), so that it waits
    # only where a throw can reach it.
    def path(i, j):
        (c, r), (c1, r1) = GRID[i], GRID[j]
        if (c, r) == (c1, r1):
            return ["NA"]
        steps = []
        while (c, r) != (c1, r1):
            dc = (c1 > c) - (c1 < c)
            dr = (r1 > r) - (r1 < r)
            name = {1: "BACK", 0: "", -1: "FRONT"}[dr]
            side = {1: "LEFT", 0: "", -1: "RIGHT"}[dc]
            steps.append(name + "_" + side if name and side else name or side)
            c, r = c + dc, r + dr
        return steps

    return [[path(i, j) for j in range(1, 8)] for i in range(1, 8)]


def write(name, document):
    text = json.dumps(document, indent=2) + "\n"
    (DATA / (name + ".json")).write_text(text)


if __name__ == "__main__":
    DATA.mkdir(parents=True, exist_ok=True)
    write("GameData", game_data())
    write("ShopData", shop_data())
    write("PlayerData", player_data())
    write("TransitionData", transition_data())
