#!/usr/bin/env python3
"""Writes the game's short generated sounds (mono 16-bit WAV) into resources/.

Plain tones with soft envelopes: two tap sounds, a button click and two short
menu tunes. Run it again after changing a tune; the output is deterministic.
"""
import math
import os
import struct
import wave

RATE = 11025
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


def note(freq, seconds, volume=0.5, attack=0.01, release=0.08, harmonics=(1.0, 0.3, 0.1)):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= min(1.0, (seconds - t) / release) if release > 0 else 1.0
        s = sum(a * math.sin(2 * math.pi * freq * (k + 1) * t) for k, a in enumerate(harmonics))
        out.append(volume * env * s / sum(harmonics))
    return out


def rest(seconds):
    return [0.0] * int(seconds * RATE)


def midi(m):
    return 440.0 * 2 ** ((m - 69) / 12)


def tune(melody, beat):
    out = []
    for m, beats in melody:
        out += rest(beat * beats) if m is None else note(midi(m), beat * beats, volume=0.45)
    return out


def write(rel, samples):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))
    print(path, len(samples) / RATE, "s")


def main():
    write("Sounds/Tap1.wav", note(880, 0.12, 0.6, 0.005, 0.1))
    write("Sounds/Tap2.wav", note(1046.5, 0.12, 0.6, 0.005, 0.1))
    write("Sounds/Click.wav", note(1318.5, 0.06, 0.5, 0.002, 0.05, (1.0, 0.5)))
    # Two gentle tunes in C major, 16 beats of 0.375 s (6 s) each.
    beat = 0.375
    write("Music/MenuTheme1.wav", tune([(72, 1), (76, 1), (79, 1), (76, 1), (77, 1), (81, 1), (79, 2),
                                        (76, 1), (74, 1), (72, 1), (74, 1), (76, 2), (72, 2)], beat))
    write("Music/MenuTheme2.wav", tune([(67, 1), (72, 1), (71, 1), (69, 1), (67, 2), (64, 2),
                                        (65, 1), (69, 1), (67, 1), (65, 1), (64, 2), (60, 2)], beat))


if __name__ == "__main__":
    main()
