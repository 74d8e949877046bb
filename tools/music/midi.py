"""A small Standard MIDI File writer (format 1), enough for the game's
scores: notes, programs, volumes and one tempo."""

import struct

TICKS = 480  # per beat

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """'C4' is middle C (60); accidentals '#' and 'b' follow the letter."""
    if isinstance(name, int):
        return name
    letter, rest = name[0], name[1:]
    value = NOTE_NAMES[letter]
    while rest and rest[0] in "#b":
        value += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + value


def varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self, name=""):
        self.events = []  # (tick, order, bytes)
        if name:
            data = name.encode("ascii")
            self.events.append((0, 0, b"\xff\x03" + varlen(len(data)) + data))

    def program(self, channel, program, beat=0):
        self.events.append((int(beat * TICKS), 1, bytes([0xC0 | channel, program])))

    def control(self, channel, number, value, beat=0):
        self.events.append((int(beat * TICKS), 1, bytes([0xB0 | channel, number, value])))

    def note(self, channel, note, beat, length, velocity=90):
        """A note from `beat` lasting `length` beats (a little shorter, so
        repeated notes are heard apart)."""
        p = pitch(note)
        start = int(round(beat * TICKS))
        end = start + max(1, int(round(length * TICKS)) - 12)
        velocity = max(1, min(127, int(velocity)))
        self.events.append((start, 3, bytes([0x90 | channel, p, velocity])))
        self.events.append((end, 2, bytes([0x80 | channel, p, 0])))

    def tempo(self, bpm, beat=0):
        us = int(60_000_000 / bpm)
        self.events.append((int(beat * TICKS), 0, b"\xff\x51\x03" + us.to_bytes(3, "big")))

    def encode(self):
        data = b""
        now = 0
        for tick, _, event in sorted(self.events, key=lambda e: (e[0], e[1])):
            data += varlen(tick - now) + event
            now = tick
        data += b"\x00\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(data)) + data


def write(path, tracks):
    head = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS)
    with open(path, "wb") as f:
        f.write(head + b"".join(t.encode() for t in tracks))
