#!/usr/bin/env python3
"""Makes the program's two chimes, start.wav and end.wav, beside this script.

Both are 0.6 s of 16-bit mono PCM at 22,050 Hz, drawn from sine partials with a
bell-like decay. The output is deterministic, so running this again gives the same
bytes as the committed files.
"""
import math
import os
import struct
import wave

RATE = 22050
LENGTH = 0.6  # seconds
PEAK = 0.5    # of full scale: loud enough to hear, far from clipping


def note(freq, start, t):
    """One bell-like note struck at `start` seconds: a fundamental and two soft overtones."""
    if t < start:
        return 0.0
    dt = t - start
    attack = min(1.0, dt / 0.005)  # 5 ms onset so the strike does not click
    decay = math.exp(-dt * 6.0)
    tone = (math.sin(2 * math.pi * freq * dt)
            + 0.35 * math.sin(2 * math.pi * 2 * freq * dt) * math.exp(-dt * 8.0)
            + 0.12 * math.sin(2 * math.pi * 3 * freq * dt) * math.exp(-dt * 12.0))
    return attack * decay * tone


def render(path, notes):
    count = int(RATE * LENGTH)
    fade = int(RATE * 0.04)  # end on silence, whatever the decay has left
    samples = []
    for i in range(count):
        t = i / RATE
        v = sum(note(f, s, t) for f, s in notes)
        samples.append(v)
    top = max(abs(v) for v in samples) or 1.0
    frames = bytearray()
    for i, v in enumerate(samples):
        gain = PEAK / top
        if i >= count - fade:
            gain *= (count - i) / fade
        frames += struct.pack("<h", int(round(v * gain * 32767)))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    # Start: a rising C major arpeggio, C5 E5 G5 C6.
    render(os.path.join(here, "start.wav"),
           [(523.25, 0.00), (659.25, 0.08), (783.99, 0.16), (1046.50, 0.24)])
    # End: a short-short-long "ta-da", G5 then a C6 chord held to the end.
    render(os.path.join(here, "end.wav"),
           [(783.99, 0.00), (783.99, 0.10), (1046.50, 0.20), (1318.51, 0.20), (1567.98, 0.20)])


if __name__ == "__main__":
    main()
