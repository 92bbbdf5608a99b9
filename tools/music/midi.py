"""A minimal Standard MIDI File writer (format 0, one track, 480 ticks a beat)."""
import struct

TPB = 480  # ticks per beat


def _varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Song:
    def __init__(self, bpm):
        self.bpm = bpm
        self.events = []  # (tick, order, bytes); order keeps note-offs before note-ons on one tick

    def program(self, channel, program, volume=100, pan=64, reverb=40):
        for data in ((0xC0 | channel, program), (0xB0 | channel, 7, volume), (0xB0 | channel, 10, pan),
                     (0xB0 | channel, 91, reverb)):
            self.events.append((0, 0, bytes(data)))

    def program_at(self, channel, beat, program):
        self.events.append((int(round(beat * TPB)), 0, bytes((0xC0 | channel, program))))

    def note(self, channel, start, length, key, velocity):
        """start and length in beats."""
        if not 0 <= key <= 127:
            return
        on = int(round(start * TPB))
        off = max(on + 1, int(round((start + length) * TPB)))
        self.events.append((on, 2, bytes((0x90 | channel, key, max(1, min(127, int(velocity)))))))
        self.events.append((off, 1, bytes((0x80 | channel, key, 0))))

    def write(self, path, end_beats):
        tempo = int(60_000_000 / self.bpm)
        body = bytearray(b"\x00\xFF\x51\x03" + tempo.to_bytes(3, "big"))
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += _varlen(tick - last) + data
            last = tick
        end = max(last, int(end_beats * TPB))
        body += _varlen(end - last) + b"\xFF\x2F\x00"
        with open(path, "wb") as f:
            f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, TPB))
            f.write(b"MTrk" + struct.pack(">I", len(body)) + bytes(body))
