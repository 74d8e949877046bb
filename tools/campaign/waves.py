"""The campaign's waves and mission numbers, from a few tunable tables.

A mission's strength is its step d along the campaign (0 for the tutorial,
17 for the last mission of the third world); the unit tables of the later
worlds are stronger on their own. Balance is tuned here: the numbers of
INTRODUCED, the group sizes of wave_groups and the economy of
mission_numbers. The balance test (tests/App/campaign/CampaignBalanceTest)
plays every mission with a scripted player and records its outcome per
mission: after retuning, play the missions and update that record.
"""

# Unit kind of each unit type (0 infantry, 1 tank, 2 aircraft, 3 motorcycle).
KIND = {"soldier": 0, "motorcycle": 3, "tank_light": 1, "tank_heavy": 1, "spg": 1,
        "truck": 1, "fighter": 2, "bomber": 2}

# The campaign step from which a unit type takes part.
INTRODUCED = {"soldier": 0, "motorcycle": 1, "tank_light": 1, "fighter": 2, "truck": 3,
              "spg": 6, "bomber": 8, "tank_heavy": 3}

# The tutorial's tanks hit towers softer: they still wear a tower down to
# its repair lesson, but a player who builds only what the lessons show
# (wherever he puts the anti-tank gun) keeps a tower for the hero phase.
TUTORIAL_GUNS = {"factor_hit_power": "0.3"}

# The tutorial's waves stay as its lessons expect them:
# (unit, path, start, count, interval, extra attributes).
TUTORIAL_WAVES = [
    [("soldier", 1, 0, 8, 1.2, {}), ("soldier", 2, 4, 6, 1.2, {})],
    [("soldier", 1, 0, 10, 1.0, {}), ("motorcycle", 2, 3, 4, 2.0, {})],
    [("tank_light", 1, 0, 3, 3.0, TUTORIAL_GUNS), ("soldier", 2, 2, 10, 1.0, {}),
     ("fighter", 3, 8, 2, 3.0, {})],
    [("soldier", 1, 0, 12, 0.8, {}), ("tank_light", 2, 4, 4, 2.5, TUTORIAL_GUNS),
     ("tank_heavy", 1, 12, 1, 0, {"boss": "1", "factor_health": "2", "factor_money": "3",
                                  **TUTORIAL_GUNS})],
]

# Supplies granted the first time a mission is played (one count per supply
# type 0..5). Only resurrections: the battle offers no other supply (the
# tower panel's respawn button raises a destroyed tower with one; nothing in
# the battle uses the other kinds), and a briefing should not grant what the
# player cannot find.
SUPPLIES = {(world, mission): (0, 1, 0, 0, 0, 0)
            for world, mission in ((1, 2), (1, 3), (1, 4), (1, 5), (2, 0), (2, 1), (3, 0))}


# Every mission starts with as many lives; SCORE_RANGES grade the lives left
# at the end: lost, won with few, then one, two and three stars.
# The mission-over screen fills its three medals with the lives left, taking
# max - min + 1 hearts for the first and second medal and max - min + 2 for
# the third. The minimums below are chosen so that a medal fills exactly at
# the lives that earn its rank (5, 14 and all 20) and every life left goes
# into a medal; the rank itself reads only the maximums.
LIVES = 20
SCORE_RANGES = [(0, 0), (0, 4), (5, 13), (15, LIVES - 1), (LIVES, LIVES)]


# Rewards: every group's "factor_money" by world (the boss pays BOSS_MONEY
# times its reward on top). The first world's factor is also the tutorial's.
MONEY_FACTOR = {1: 2.0, 2: 1.9, 3: 4.5}
BOSS_MONEY = 3

# Money at the start of a world's first mission; every later mission of the
# world starts with START_MONEY_STEP more. The units of the later worlds are
# tougher and their towers dearer, so their start is richer.
START_MONEY = {1: 260, 2: 360, 3: 1100}
START_MONEY_STEP = 30
# A little more for missions whose build places near the entries are few
# (they keep clear of the battle's panels and the entry markers on every
# screen shape), by (world, mission index).
START_MONEY_EXTRA = {(3, 2): 600}

# Riflemen in a world's first wave, more with every third mission, and how
# many more every wave brings. The later worlds' riflemen are tougher on
# their own, and the mountain pass leans on armour rather than on infantry
# (its cheapest gun tower is a cannon).
FIRST_SOLDIERS = {1: 6, 2: 8, 3: 5}
SOLDIERS_PER_WAVE = {1: 2, 2: 2, 3: 1.5}


def step_of(world, mission):
    return (world - 1) * 6 + mission


def fmt(value):
    return f"{value:g}"


def mission_numbers(world, mission):
    """money_start, lives, money_finish (five values) and the supplies."""
    if (world, mission) == (1, 0):
        return 250, 20, (20, 15, 10, 8, 4), (0, 0, 0, 0, 0, 0)
    money = START_MONEY[world] + START_MONEY_STEP * mission + START_MONEY_EXTRA.get((world, mission), 0)
    lives = LIVES
    finish = tuple(v + 5 * mission + 10 * (world - 1) for v in (20, 15, 10, 8, 4))
    return money, lives, finish, SUPPLIES.get((world, mission), (0, 0, 0, 0, 0, 0))


def wave_count(world, mission):
    return 5 + (mission >= 2) + (mission >= 4) + (world - 1)


def wave_groups(world, mission, ground, air):
    """The waves of a mission: lists of (unit, path, start, count, interval,
    extra attributes). `ground` and `air` are the path ids of the map."""
    money = MONEY_FACTOR[world]
    if (world, mission) == (1, 0):
        return [[(u, p, t, n, dt, {"factor_money": fmt(money * float(x.get("factor_money", 1))), **{
            k: v for k, v in x.items() if k != "factor_money"}}) for u, p, t, n, dt, x in groups]
                for groups in TUTORIAL_WAVES]
    d = step_of(world, mission)
    n = wave_count(world, mission)
    has = lambda unit: d >= INTRODUCED[unit]
    waves = []
    for i in range(n):
        road = ground[i % len(ground)]
        other = ground[(i + 1) % len(ground)]
        health = 1.0 + 0.04 * mission + 0.03 * i
        extra = {"factor_money": fmt(money)}
        if health != 1.0:
            extra["factor_health"] = fmt(round(health, 2))
        groups = [("soldier", road, 0, FIRST_SOLDIERS[world] + mission // 3 + int(SOLDIERS_PER_WAVE[world] * i), 1.1, dict(extra))]
        if len(ground) > 2 and i >= 1:
            groups.append(("soldier", ground[(i + 2) % len(ground)], 2, 4 + i, 1.2, dict(extra)))
        if has("motorcycle") and i >= 1:
            groups.append(("motorcycle", other, 3, 2 + i // 2 + min(d // 6, 1), 1.6, dict(extra)))
        if has("tank_light") and i >= 2:
            groups.append(("tank_light", road, 6, 1 + i // 3 + min(d // 6, 1), 3.0, dict(extra)))
        if has("truck") and i >= 3 and i % 2 == 1:
            groups.append(("truck", other, 8, 1 + d // 8, 4.0, dict(extra)))
        if has("spg") and i >= 3 and i % 2 == 0:
            groups.append(("spg", other, 10, 1 + d // 10, 4.0, dict(extra)))
        # Aircraft come singly: a plane that gets through costs a life like
        # any unit, and only some towers reach the sky.
        if air and has("fighter") and i % 4 == 2:
            groups.append(("fighter", air[i // 4 % len(air)], 5, 1, 3.0, dict(extra)))
        if air and has("bomber") and i % 4 == 1 and i >= 4:
            groups.append(("bomber", air[-1], 9, 1, 5.0, dict(extra)))
        if i == n - 1:
            # The last wave ends with a boss: announced once, worth more and
            # charging the player's perks faster.
            boss = {"boss": "1", "color": "FFFFD8B0", "factor_health": fmt(round(1.5 + 0.1 * mission, 2)),
                    "factor_money": fmt(money * BOSS_MONEY), "factor_perk": "2"}
            groups.append(("tank_heavy" if has("tank_heavy") else "tank_light", road, 14, 1, 0, boss))
        waves.append(groups)
    return waves


def count_by_kind(waves):
    """What the briefing shows: units per kind (infantry, tanks, aircraft,
    motorcycles)."""
    counts = [0, 0, 0, 0]
    for groups in waves:
        for unit, _, _, count, _, _ in groups:
            counts[KIND[unit]] += count
    return counts
