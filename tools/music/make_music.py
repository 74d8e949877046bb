"""The game's music, written here as scores: the main-menu march, the battle
theme (both loop seamlessly), and the victory and defeat stingers. Each is
written as a MIDI file, rendered by fluidsynth with Debian's General-MIDI
sound font (a tool only: nothing of it is shipped) and encoded as Ogg
Vorbis into data/music/.

Loops are rendered three times over and the middle repetition is kept, so
the reverb tail of the end is already under the start: the loop has no
seam.
"""

import os
import subprocess
import sys
import tempfile

from midi import Track, pitch, write

SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
QUALITY = "3"

# General-MIDI programs (numbered from 0) and the percussion channel.
STRINGS, PIZZICATO, CONTRABASS, TIMPANI = 48, 45, 43, 47
TRUMPET, TROMBONE, TUBA, HORN, BRASS = 56, 57, 58, 60, 61
FLUTE = 73
DRUMS = 9
KICK, SNARE, SNARE2, CRASH, TOM_LOW, TOM_MID, HIHAT = 36, 38, 40, 49, 45, 47, 42

QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "dim": (0, 3, 6)}


def chord_notes(symbol, low, high):
    """The chord's notes between two pitches, root named like 'Bb' or 'C#m'."""
    root = symbol[0]
    rest = symbol[1:]
    if rest[:1] in ("#", "b"):
        root += rest[0]
        rest = rest[1:]
    base = pitch(root + "0") % 12
    classes = {(base + i) % 12 for i in QUALITIES[rest]}
    lo, hi = pitch(low), pitch(high)
    return [p for p in range(lo, hi + 1) if p % 12 in classes]


def root_of(symbol, octave):
    root = symbol[0] + (symbol[1] if symbol[1:2] in ("#", "b") else "")
    return pitch(f"{root}{octave}")


def melody(track, channel, notes, start, velocity=96, transpose=0):
    """notes: (name or None for a rest, beats)."""
    beat = start
    for name, length in notes:
        if name:
            track.note(channel, pitch(name) + transpose, beat, length, velocity)
        beat += length
    return beat


def bars(chords):
    """Bars given as 'Dm' or 'Bb A' (two chords of two beats)."""
    out = []
    for bar in chords:
        parts = bar.split()
        out.append([(p, 4 / len(parts)) for p in parts])
    return out


# ----------------------------------------------------------------- march

MARCH_A = [("D5", 1.5), ("A4", .5), ("D5", 1), ("F5", 1),
           ("F5", 1.5), ("D5", .5), ("Bb4", 1), ("D5", 1),
           ("C5", 1.5), ("E5", .5), ("G5", 1), ("E5", 1),
           ("F5", 2), ("D5", 1), ("A4", 1),
           ("A5", 1.5), ("G5", .5), ("F5", 1), ("C5", 1),
           ("G5", 1.5), ("F5", .5), ("E5", 1), ("C5", 1),
           ("D5", 1), ("Bb4", 1), ("C#5", 1), ("E5", 1),
           ("D5", 3), (None, 1)]
MARCH_A_CHORDS = ["Dm", "Bb", "C", "Dm", "F", "C", "Bb A", "Dm"]
MARCH_B = [("F5", 1), ("D5", .5), ("F5", .5), ("Bb5", 2),
           ("A5", 1.5), ("F5", .5), ("C5", 1), ("F5", 1),
           ("G5", 1), ("E5", .5), ("G5", .5), ("C6", 2),
           ("A5", 1.5), ("F5", .5), ("D5", 2),
           ("Bb5", 1), ("A5", .5), ("G5", .5), ("F5", 1), ("D5", 1),
           ("C5", 1), ("F5", 1), ("A5", 1), ("C6", 1),
           ("Bb5", 1.5), ("A5", .5), ("G5", 1), ("C#5", 1),
           ("D5", 2), ("A4", 1), ("D5", 1)]
MARCH_B_CHORDS = ["Bb", "F", "C", "Dm", "Bb", "F", "Gm A", "Dm"]


def march():
    """Main menu: a brisk D-minor march, 24 bars (A B A)."""
    tempo = 112
    lead, low, mid, drums = Track("brass"), Track("low"), Track("mid"), Track("drums")
    lead.tempo(tempo)
    lead.program(0, TRUMPET)
    lead.program(1, HORN)
    low.program(2, TUBA)
    mid.program(3, STRINGS)
    mid.program(4, BRASS)
    for t, ch, vol in ((lead, 0, 100), (lead, 1, 80), (low, 2, 100), (mid, 3, 70), (mid, 4, 75)):
        t.control(ch, 7, vol)
    sections = [(MARCH_A, MARCH_A_CHORDS, False), (MARCH_B, MARCH_B_CHORDS, True),
                (MARCH_A, MARCH_A_CHORDS, True)]
    beat = 0
    for tune, chords, full in sections:
        melody(lead, 0, tune, beat, 100 if full else 92)
        if full:
            melody(lead, 1, tune, beat, 70, transpose=-12)
        for i, bar in enumerate(bars(chords)):
            b = beat + 4 * i
            pos = b
            for symbol, length in bar:
                root = root_of(symbol, 2)
                # Oom-pah: the root, then the fifth; chords on the off-beats.
                low.note(2, root, pos, 1, 100)
                if length == 4:
                    low.note(2, root + 7, pos + 2, 1, 90)
                for off in ([1, 3] if length == 4 else [1]):
                    for p in chord_notes(symbol, "F3", "E4"):
                        mid.note(4, p, pos + off, 0.5, 72)
                for p in chord_notes(symbol, "A3", "A4"):
                    mid.note(3, p, pos, length, 55)
                pos += length
            # A march snare: the pattern of each bar, a roll to close a phrase.
            hits = [(0, 100), (0.5, 60), (1, 85), (2, 95), (2.25, 55), (2.5, 60), (2.75, 55), (3, 85)]
            if i == 7:
                hits = [(k * 0.25, 50 + k * 4) for k in range(16)]
            for at, v in hits:
                drums.note(DRUMS, SNARE, b + at, 0.25, v)
            drums.note(DRUMS, KICK, b, 0.5, 100)
            drums.note(DRUMS, KICK, b + 2, 0.5, 85)
            if i == 0:
                drums.note(DRUMS, CRASH, b, 2, 90 if full else 70)
        beat += 32
    return [lead, low, mid, drums], beat, tempo


# ----------------------------------------------------------------- battle

BATTLE_THEME = [("C5", 1.5), ("G4", .5), ("C5", 1), ("Eb5", 1),
                ("D5", 1.5), ("C5", .5), ("Bb4", 1), ("G4", 1),
                ("Ab4", 1.5), ("C5", .5), ("Eb5", 1), ("Ab5", 1),
                ("G5", 2), ("F5", 1), ("D5", 1),
                ("Eb5", 1.5), ("D5", .5), ("C5", 1), ("G5", 1),
                ("F5", 1), ("Eb5", 1), ("D5", 1), ("C5", 1),
                ("Eb5", 1.5), ("F5", .5), ("Ab5", 1), ("C6", 1),
                ("B4", 2), ("D5", 1), ("G5", 1)]
BATTLE_CHORDS = ["Cm", "Cm", "Ab", "Bb", "Cm", "Cm", "Ab", "G"]


def battle():
    """Battle: a driving C-minor ostinato; 32 bars: drums and strings,
    the theme in the brass, the theme doubled, and a lighter interlude."""
    tempo = 144
    ost, brass, drums, pad = Track("ostinato"), Track("brass"), Track("drums"), Track("pad")
    ost.tempo(tempo)
    ost.program(0, STRINGS)
    ost.program(1, CONTRABASS)
    brass.program(2, TROMBONE)
    brass.program(3, TRUMPET)
    drums.program(4, TIMPANI)
    pad.program(5, STRINGS)
    pad.program(6, FLUTE)
    for t, ch, vol in ((ost, 0, 85), (ost, 1, 100), (brass, 2, 105), (brass, 3, 95),
                       (drums, 4, 110), (pad, 5, 60), (pad, 6, 70)):
        t.control(ch, 7, vol)
    for section in range(4):
        start = section * 32
        for i, bar in enumerate(bars(BATTLE_CHORDS)):
            b = start + 4 * i
            symbol = bar[0][0]
            r = root_of(symbol, 3)
            third = chord_notes(symbol, "C3", "B3")
            # Eighth-note ostinato: root, root, root, root, third-or-fifth, root, fifth, root.
            pattern = [r, r, r, r, third[1] if len(third) > 1 else r, r, r + 7, r]
            for k, p in enumerate(pattern):
                ost.note(0, p, b + k * 0.5, 0.5, 88 if k % 2 == 0 else 70)
            ost.note(1, r - 12, b, 2, 100)
            ost.note(1, r - 12, b + 2, 2, 90)
            # Timpani on one and three; snare on the back beats; fills every fourth bar.
            drums.note(4, root_of(symbol, 2), b, 1, 110)
            drums.note(4, root_of(symbol, 2) + (7 if symbol != "Ab" else -5), b + 2, 1, 95)
            for at in (1, 3):
                drums.note(DRUMS, SNARE2, b + at, 0.5, 90)
            drums.note(DRUMS, KICK, b, 0.5, 100)
            drums.note(DRUMS, KICK, b + 1.5, 0.5, 80)
            drums.note(DRUMS, KICK, b + 2.5, 0.5, 80)
            if i % 4 == 3:
                for k in range(8):
                    drums.note(DRUMS, TOM_MID if k < 4 else TOM_LOW, b + 2 + k * 0.25, 0.25, 70 + k * 5)
            if section == 3:
                for p in chord_notes(symbol, "G4", "G5"):
                    pad.note(5, p, b, 4, 60)
        if section in (1, 2):
            melody(brass, 2, BATTLE_THEME, start, 108, transpose=-12)
        if section == 2:
            melody(brass, 3, BATTLE_THEME, start, 96)
        if section == 3:
            melody(pad, 6, BATTLE_THEME[:8], start + 8, 70, transpose=12)
        drums.note(DRUMS, CRASH, start, 2, 85)
    return [ost, brass, drums, pad], 128, tempo


# ----------------------------------------------------------------- stingers

def victory():
    """Mission won: a C-major fanfare over a timpani roll, about 7 seconds."""
    tempo = 120
    brass, low, drums = Track("brass"), Track("low"), Track("drums")
    brass.tempo(tempo)
    brass.program(0, TRUMPET)
    brass.program(1, HORN)
    low.program(2, STRINGS)
    low.program(3, TUBA)
    drums.program(4, TIMPANI)
    tune = [("G4", 1 / 3), ("G4", 1 / 3), ("G4", 1 / 3), ("C5", 1.5), ("G4", .5), ("C5", .5), ("E5", .5),
            ("G5", 1.5), ("E5", .5), ("F5", .5), ("A5", .5), ("G5", .5), ("F5", .5), ("E5", 1), ("D5", 1),
            ("C5", 0.5), ("E5", 0.5), ("G5", 0.5), ("C6", 4)]
    end = melody(brass, 0, tune, 0, 110)
    melody(brass, 1, tune, 0, 80, transpose=-12)
    for at, symbol, length in ((1, "C", 3), (4, "C", 2), (6, "F", 2), (8, "G", 2), (10, "C", 5)):
        for p in chord_notes(symbol, "G3", "G4"):
            low.note(2, p, at, length, 80)
        low.note(3, root_of(symbol, 2), at, length, 100)
    for k in range(16):
        drums.note(4, pitch("G2"), k * 0.25, 0.25, 50 + k * 4)
    drums.note(4, pitch("C2"), 10, 2, 120)
    drums.note(DRUMS, CRASH, 10, 4, 110)
    drums.note(DRUMS, CRASH, 1, 2, 80)
    return [brass, low, drums], end, tempo


def defeat():
    """Mission lost: a slow falling C-minor phrase, about 9 seconds."""
    tempo = 66
    lead, low, drums = Track("horn"), Track("strings"), Track("drums")
    lead.tempo(tempo)
    lead.program(0, HORN)
    low.program(1, STRINGS)
    low.program(2, CONTRABASS)
    drums.program(3, TIMPANI)
    tune = [("G4", 1.5), ("F4", .5), ("Eb4", 1), ("D4", 1), ("Eb4", 1), ("C4", 1), ("B3", 1), ("C4", 3)]
    end = melody(lead, 0, tune, 0, 90)
    for at, symbol, length in ((0, "Cm", 2), (2, "Ab", 2), (4, "Fm", 1), (5, "G", 2), (7, "Cm", 3)):
        for p in chord_notes(symbol, "G3", "G4"):
            low.note(1, p, at, length, 70)
        low.note(2, root_of(symbol, 2), at, length, 90)
    drums.note(3, pitch("C2"), 0, 1, 90)
    drums.note(3, pitch("G1"), 5, 1, 80)
    drums.note(3, pitch("C2"), 7, 2, 100)
    return [lead, low, drums], end, tempo



PIECES = {"menu": (march, True), "battle": (battle, True), "victory": (victory, False),
          "defeat": (defeat, False)}


def run(args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def render(name, piece, loop, out_dir, serial):
    tracks, beats, tempo = piece()
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, name + ".mid")
        if loop:
            # Three repetitions; the middle one is kept.
            whole = []
            for t in tracks:
                rep = Track()
                rep.events = [(tick + k * beats * 480, order, ev)
                              for k in range(3) for tick, order, ev in t.events
                              if k == 0 or ev[:2] != b"\xff\x03"]
                whole.append(rep)
            write(mid, whole)
        else:
            write(mid, tracks)
        wav = os.path.join(tmp, name + ".wav")
        run(["fluidsynth", "-ni", "-q", "-F", wav, "-r", str(RATE), "-g", "0.7", SOUND_FONT, mid])
        cut = os.path.join(tmp, name + "-cut.wav")
        seconds = beats * 60.0 / tempo
        if loop:
            run(["sox", "-R", wav, cut, "trim", f"{seconds:.6f}", f"{seconds:.6f}", "gain", "-n", "-1.5"])
        else:
            run(["sox", "-R", wav, cut, "trim", "0", f"{seconds + 2.5:.6f}", "fade", "q", "0",
                 f"{seconds + 2.5:.6f}", "1.5", "gain", "-n", "-1.5"])
        out = os.path.join(out_dir, name + ".ogg")
        run(["oggenc", "-Q", "-q", QUALITY, "--serial", str(serial), "-o", out, cut])
    print(f"music {name}: {seconds:.1f} s{' loop' if loop else ''}, {os.path.getsize(out) // 1024} KiB")


def main(root):
    out_dir = os.path.join(root, "data", "music")
    os.makedirs(out_dir, exist_ok=True)
    for serial, (name, (piece, loop)) in enumerate(PIECES.items(), start=2000):
        render(name, piece, loop, out_dir, serial)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
