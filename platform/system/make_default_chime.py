#!/usr/bin/env python3
"""Writes DefaultChime.wav, the sound played when a cue file is missing or cannot be played.

A soft two-tone chime, E5 then C5, each a struck tone with a few harmonics that fade faster
than the fundamental, so it rings like a small bell rather than beeps. Run it once after a
change and commit the result; the build only embeds the file.
"""
import math
import struct
import sys
import wave

RATE = 22050
LENGTH = 1.25          # seconds
PEAK = 0.5             # of full scale: about -6 dB, so it never startles
TONES = [(659.26, 0.00), (523.25, 0.30)]   # (frequency in Hz, start in seconds)
PARTIALS = [(1.0, 1.00, 0.40), (2.0, 0.30, 0.18), (3.0, 0.10, 0.09)]  # (ratio, level, decay s)
ATTACK = 0.008         # a short rise, so the tone starts without a click
FADE = 0.06            # the tail is brought to silence at the end of the file


def sample(t):
    value = 0.0
    for frequency, start in TONES:
        local = t - start
        if local < 0:
            continue
        rise = 0.5 - 0.5 * math.cos(math.pi * min(local / ATTACK, 1.0))
        for ratio, level, decay in PARTIALS:
            value += rise * level * math.exp(-local / decay) * math.sin(2 * math.pi * frequency * ratio * local)
    remaining = LENGTH - t
    if remaining < FADE:
        value *= max(remaining, 0.0) / FADE
    return value


def main(path):
    count = int(RATE * LENGTH)
    raw = [sample(i / RATE) for i in range(count)]
    scale = PEAK / max(abs(v) for v in raw)
    frames = b"".join(struct.pack("<h", int(round(v * scale * 32767))) for v in raw)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "DefaultChime.wav")
