"""Synthesises the game's sound effects with sox and encodes them as mono
Ogg Vorbis (44.1 kHz) into data/sounds/.

Each recipe is a list of layers; a layer is one sox synthesis command
(everything after "sox -n -r RATE -c 1 layer.wav"). Layers are mixed, then
the recipe's finishing effects run over the mix and the result is
normalised to -1 dBFS times the recipe's level. sox runs in repeatable mode,
so noise is the same on every run.
"""

import os
import subprocess
import sys
import tempfile
import zlib

RATE = 44100
QUALITY = "4"  # oggenc -q: clean for short effects, small files

# name: (layers, finishing effects, level in dB below full scale)
RECIPES = {
    # Interface
    "click": ([
        "synth 0.045 sine 1900 fade q 0 0.045 0.04",
        "synth 0.012 noise highpass 3000 fade q 0 0.012 0.01 gain -8",
    ], "", 6),
    "click_soft": ([
        "synth 0.03 sine 1400 fade q 0 0.03 0.028",
    ], "", 12),
    "denied": ([
        "synth 0.12 square 180 fade q 0 0.12 0.02",
        "synth 0.12 square 182 delay 0.16 fade q 0 0.28 0.04",
    ], "lowpass 1500", 6),
    "coin": ([
        "synth 0.35 sine 1318 fade q 0 0.35 0.3",
        "synth 0.5 sine 1976 delay 0.07 fade q 0 0.57 0.45",
        "synth 0.5 sine 3952 delay 0.07 fade q 0 0.57 0.45 gain -14",
    ], "", 5),
    "star": ([
        "synth 0.25 sine 1046 fade q 0 0.25 0.2",
        "synth 0.25 sine 1318 delay 0.08 fade q 0 0.33 0.2",
        "synth 0.25 sine 1568 delay 0.16 fade q 0 0.41 0.2",
        "synth 0.6 sine 2093 delay 0.24 fade q 0 0.84 0.55",
        "synth 0.6 sine 4186 delay 0.24 fade q 0 0.84 0.55 gain -16",
    ], "reverb 30 50 60", 4),
    # A statistics line of the mission summary starts counting: a short
    # drum tick under a bright rising chime.
    "next_mission_count_effect": ([
        "synth 0.06 noise bandpass 900 300 fade q 0 0.06 0.05 gain -6",
        "synth 0.22 sine 880-1320 fade q 0 0.22 0.18",
        "synth 0.3 sine 1760 delay 0.05 fade q 0 0.35 0.25 gain -10",
    ], "reverb 15", 6),
    "purchase": ([
        "synth 0.3 sine 1318 fade q 0 0.3 0.25",
        "synth 0.3 sine 1760 delay 0.06 fade q 0 0.36 0.25",
        "synth 0.4 sine 2637 delay 0.12 fade q 0 0.52 0.35",
        "synth 0.06 noise highpass 4000 delay 0.12 fade q 0 0.18 0.05 gain -12",
    ], "reverb 20", 4),
    # Building
    "build_tower": ([
        "synth 0.18 sine 90 fade q 0 0.18 0.15",
        "synth 0.08 noise lowpass 1200 fade q 0 0.08 0.07 gain -4",
        "synth 0.05 noise bandpass 2500 400 delay 0.22 fade q 0 0.27 0.04 gain -6",
        "synth 0.05 noise bandpass 2500 400 delay 0.30 fade q 0 0.35 0.04 gain -6",
        "synth 0.12 sine 120 delay 0.38 fade q 0 0.5 0.1",
    ], "", 3),
    "upgrade_tower": ([
        "synth 0.5 sine 300-900 fade q 0.02 0.5 0.1 gain -4",
        "synth 0.5 sine 450-1350 fade q 0.02 0.5 0.1 gain -10",
        "synth 0.15 sine 100 delay 0.5 fade q 0 0.65 0.12",
        "synth 0.08 noise lowpass 1500 delay 0.5 fade q 0 0.58 0.07 gain -6",
    ], "", 3),
    "sell_tower": ([
        "synth 0.3 noise bandpass 1500 1200 fade q 0.05 0.3 0.2 gain -8",
        "synth 0.35 sine 1318 delay 0.18 fade q 0 0.53 0.3",
        "synth 0.45 sine 1976 delay 0.25 fade q 0 0.7 0.4",
    ], "", 4),
    "repair_tower": ([
        "synth 0.04 noise bandpass 3000 500 fade q 0 0.04 0.03",
        "synth 0.04 noise bandpass 3000 500 delay 0.12 fade q 0 0.16 0.03",
        "synth 0.04 noise bandpass 3000 500 delay 0.24 fade q 0 0.28 0.03",
        "synth 0.04 noise bandpass 3000 500 delay 0.36 fade q 0 0.40 0.03",
        "synth 0.3 sine 660-990 delay 0.42 fade q 0 0.72 0.25 gain -6",
    ], "", 4),
    # A fallen tower stands up again with a resurrection: a low swell of
    # dust rising under a three-note fanfare, and the thump of the tower
    # setting down.
    "raise_tower": ([
        "synth 0.7 brownnoise lowpass 800 fade q 0.3 0.7 0.3 gain -6",
        "synth 0.6 sine 220-440 fade q 0.1 0.6 0.2 gain -8",
        "synth 0.22 sine 784 delay 0.35 fade q 0 0.57 0.18",
        "synth 0.22 sine 988 delay 0.47 fade q 0 0.69 0.18",
        "synth 0.5 sine 1175 delay 0.59 fade q 0 1.09 0.4",
        "synth 0.15 sine 95 delay 0.62 fade q 0 0.77 0.12",
    ], "reverb 20", 3),
    # Weapons
    "cannon_shot": ([
        "synth 0.6 sine 70-40 fade q 0 0.6 0.5",
        "synth 0.5 brownnoise lowpass 900 fade q 0 0.5 0.45",
        "synth 0.03 noise highpass 2000 fade q 0 0.03 0.025 gain -6",
    ], "overdrive 8 reverb 20", 1),
    "mg_burst": ([
        f"synth 0.06 noise lowpass 3000 fade q 0 0.06 0.05 delay {i * 0.085}" for i in range(5)
    ] + [
        f"synth 0.06 sine 140-80 fade q 0 0.06 0.05 delay {i * 0.085}" for i in range(5)
    ], "overdrive 10 reverb 10", 2),
    "mg_shot": ([
        "synth 0.07 noise lowpass 3000 fade q 0 0.07 0.06",
        "synth 0.07 sine 140-80 fade q 0 0.07 0.06",
    ], "overdrive 10", 3),
    "rocket_launch": ([
        "synth 0.9 pinknoise bandpass 900 700 fade q 0.02 0.9 0.6",
        "synth 0.9 sawtooth 120-60 fade q 0.02 0.9 0.6 gain -14",
        "synth 0.08 noise lowpass 2000 fade q 0 0.08 0.07 gain -2",
    ], "phaser 0.6 0.66 3 0.6 0.5 -t", 2),
    "hit_metal": ([
        "synth 0.25 sine 820 fade q 0 0.25 0.24",
        "synth 0.25 sine 1247 fade q 0 0.25 0.24 gain -4",
        "synth 0.25 sine 2310 fade q 0 0.18 0.17 gain -10",
        "synth 0.03 noise highpass 1500 fade q 0 0.03 0.025",
    ], "", 5),
    "explosion_small": ([
        "synth 0.9 brownnoise lowpass 700 fade q 0 0.9 0.8",
        "synth 0.5 sine 60-30 fade q 0 0.5 0.45",
        "synth 0.05 noise fade q 0 0.05 0.04 gain -6",
    ], "overdrive 12 reverb 30", 1),
    "explosion_large": ([
        "synth 2.0 brownnoise lowpass 500 fade q 0 2.0 1.8",
        "synth 1.2 sine 50-25 fade q 0 1.2 1.1",
        "synth 0.1 noise lowpass 4000 fade q 0 0.1 0.09 gain -4",
        "synth 1.2 brownnoise lowpass 300 delay 0.25 fade q 0 1.45 1.2 gain -6",
    ], "overdrive 14 reverb 50", 0),
    # Units
    "tank_engine": ([
        "synth 1.0 brownnoise lowpass 250",
        "synth 1.0 sawtooth 42 lowpass 400 gain -10",
    ], "tremolo 11 40", 6),
    "aircraft_engine": ([
        "synth 1.0 sawtooth 110 lowpass 900",
        "synth 1.0 sawtooth 111.5 lowpass 900",
        "synth 1.0 pinknoise lowpass 1500 gain -12",
    ], "tremolo 25 20", 8),
    "unit_down": ([
        "synth 0.35 brownnoise lowpass 400 fade q 0 0.35 0.3",
        "synth 0.25 sine 110-50 fade q 0 0.25 0.22",
    ], "", 6),
    # Alarms and battle events
    "wave_start": ([
        "synth 0.35 square 660 fade q 0.01 0.35 0.05",
        "synth 0.35 square 880 delay 0.4 fade q 0.01 0.75 0.05",
        "synth 0.35 square 660 delay 0.8 fade q 0.01 1.15 0.05",
        "synth 0.35 square 880 delay 1.2 fade q 0.01 1.55 0.1",
    ], "lowpass 2500 reverb 20", 8),
    "air_raid": ([
        "synth 1.0 sine 400-900 fade q 0.1 1.0 0.05",
        "synth 1.0 sine 900-400 delay 1.0 fade q 0.05 2.0 0.4",
    ], "overdrive 6 reverb 40", 6),
    "boss_alarm": ([
        "synth 0.18 sawtooth 220 fade q 0 0.18 0.02",
        "synth 0.18 sawtooth 220 delay 0.25 fade q 0 0.43 0.02",
        "synth 0.5 sawtooth 165 delay 0.5 fade q 0 1.0 0.2",
    ], "lowpass 1800 reverb 30", 6),
    "life_lost": ([
        "synth 0.5 triangle 440-220 fade q 0 0.5 0.2",
        "synth 0.5 triangle 445-222 fade q 0 0.5 0.2 gain -6",
    ], "reverb 20", 6),
}

# The enemies' engines and the god hand.
UNIT_RECIPES = {
    "soldier_steps": ([
        "synth 0.06 brownnoise lowpass 900 fade q 0 0.06 0.05",
        "synth 0.06 brownnoise lowpass 900 delay 0.25 fade q 0 0.31 0.05",
        "synth 0.5 brownnoise lowpass 200 gain -24",
    ], "", 10),
    "moto_engine": ([
        "synth 1.0 sawtooth 95 lowpass 1200",
        "synth 1.0 square 190 lowpass 800 gain -14",
    ], "tremolo 30 35", 9),
    "heavy_engine": ([
        "synth 1.0 brownnoise lowpass 160",
        "synth 1.0 sawtooth 31 lowpass 300 gain -8",
    ], "tremolo 7 50", 5),
    "spg_engine": ([
        "synth 1.0 brownnoise lowpass 220",
        "synth 1.0 square 37 lowpass 350 gain -12",
    ], "tremolo 9 45", 6),
    "truck_engine": ([
        "synth 1.0 brownnoise lowpass 400",
        "synth 1.0 sawtooth 58 lowpass 600 gain -10",
    ], "tremolo 15 30", 7),
    "god_strike": ([
        "synth 0.6 sine 1200-200 fade q 0 0.6 0.3",
        "synth 0.8 brownnoise lowpass 600 delay 0.2 fade q 0 1.0 0.7",
    ], "overdrive 8 reverb 40", 2),
    "god_miss": ([
        "synth 0.4 sine 300-150 fade q 0 0.4 0.3",
        "synth 0.3 pinknoise lowpass 1200 fade q 0 0.3 0.25 gain -6",
    ], "reverb 30", 6),
}


# Hedgehogs, the engineer and the interceptors.
AIRWAR_RECIPES = {
    "hedgehog_push": ([
        "synth 1.0 brownnoise bandpass 900 600",
        "synth 1.0 sawtooth 73 lowpass 700 gain -12",
        "synth 1.0 noise highpass 3000 gain -24",
    ], "tremolo 7 60", 6),
    "hedgehog_land": ([
        "synth 0.4 sine 180-90 fade q 0 0.4 0.35",
        "synth 0.3 sine 660 fade q 0 0.3 0.28 gain -8",
        "synth 0.3 sine 1010 fade q 0 0.22 0.2 gain -12",
        "synth 0.06 brownnoise lowpass 1200 fade q 0 0.06 0.05",
    ], "reverb 15", 3),
    "engineer_throw": ([
        "synth 0.35 pinknoise bandpass 1400 900 fade q 0.12 0.35 0.2",
        "synth 0.35 sine 300-700 fade q 0.1 0.35 0.2 gain -16",
    ], "", 5),
    "interceptor_fall": ([
        "synth 1.6 sawtooth 520-140 lowpass 1500 fade q 0.05 1.6 0.4",
        "synth 1.6 pinknoise lowpass 2000 fade q 0.2 1.6 0.4 gain -10",
    ], "tremolo 18 30", 4),
}


# Each file's Ogg stream serial, by sound: a sound keeps its serial whatever
# recipes are added or removed, so its file keeps its bytes. A sound not
# listed here takes one from its name (below); list it here once its file is
# committed.
SERIALS = {
    "air_raid": 1000, "aircraft_engine": 1001, "boss_alarm": 1002, "build_tower": 1003,
    "cannon_shot": 1004, "click": 1005, "click_soft": 1006, "coin": 1007, "denied": 1008,
    "explosion_large": 1009, "explosion_small": 1010, "hit_metal": 1011, "life_lost": 1012,
    "mg_burst": 1013, "mg_shot": 1014, "next_mission_count_effect": 1015, "purchase": 1015,
    "repair_tower": 1016, "rocket_launch": 1017, "sell_tower": 1018, "star": 1019,
    "tank_engine": 1020, "unit_down": 1021, "upgrade_tower": 1022, "wave_start": 1023,
    "raise_tower": 1024,
    "god_miss": 2000, "god_strike": 2001, "heavy_engine": 2002, "moto_engine": 2003,
    "soldier_steps": 2004, "spg_engine": 2005, "truck_engine": 2006,
    "engineer_throw": 3000, "hedgehog_land": 3001, "hedgehog_push": 3002,
    "interceptor_fall": 3003,
}


def serial_of(name):
    """The sound's stream serial: its listed one, else one made from its name
    alone (never from its place among the recipes)."""
    return SERIALS.get(name, zlib.crc32(name.encode("utf-8")) & 0x7FFFFFFF)


def run(args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def make(name, recipe, out_dir, serial):
    layers, finish, level = recipe
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        for i, layer in enumerate(layers):
            part = os.path.join(tmp, f"l{i}.wav")
            run(["sox", "-R", "-V1", "-n", "-r", str(RATE), "-c", "1", "-b", "16", part] + layer.split())
            parts.append(part)
        mixed = os.path.join(tmp, "mix.wav")
        if len(parts) == 1:
            os.replace(parts[0], mixed)
        else:
            run(["sox", "-R", "-V1", "-m"] + parts + [mixed])
        final = os.path.join(tmp, "final.wav")
        effects = finish.split()
        if "reverb" in effects:
            # Room for the tail to die away.
            at = effects.index("reverb")
            effects = effects[:at] + ["pad", "0", "0.6"] + effects[at:]
        effects += ["channels", "1", "gain", "-n", f"-{level + 1}"]
        run(["sox", "-R", "-V1", mixed, "-r", str(RATE), "-b", "16", final] + effects)
        out = os.path.join(out_dir, name + ".ogg")
        run(["oggenc", "-Q", "-q", QUALITY, "--serial", str(serial), "-o", out, final])


def main(root):
    out_dir = os.path.join(root, "data", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    for recipes in (RECIPES, UNIT_RECIPES, AIRWAR_RECIPES):
        for name, recipe in sorted(recipes.items()):
            make(name, recipe, out_dir, serial_of(name))
    print(f"sounds: {len(RECIPES) + len(UNIT_RECIPES) + len(AIRWAR_RECIPES)} effects")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
