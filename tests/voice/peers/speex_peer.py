#!/usr/bin/env python3
"""The voice tests' independent peer: Speex's own command-line tools, driven from Python's stdlib.

  speex_peer.py signal RATE SECONDS OUT.wav
      a voice-like 16-bit mono test signal (a gliding pulse train through three moving formants,
      in syllables), deterministic
  speex_peer.py encode IN.wav MODE VBR OUTDIR
      turns the WAV's samples into 16-bit values the way the host does (s / 32768 as a float32,
      times 32767 as a float32, truncated), encodes them with speexenc (quality 4, complexity 2,
      MODE -n, -w or -u, --vbr when VBR is 1), and writes OUTDIR/packets.txt: the hex of each Ogg
      packet after the two header packets, one a line
  speex_peer.py decode OUTDIR
      decodes OUTDIR/out.spx with speexdec --no-enh into OUTDIR/decoded.raw (16-bit little-endian)
"""
import math
import os
import random
import struct
import subprocess
import sys
import wave


def signal(rate, seconds, path):
    rng = random.Random(14)
    n = rate * seconds
    out, phase = [], 0.0
    formants = [(700, 0.6), (1200, 0.35), (2600, 0.2)]
    state = [[0.0, 0.0] for _ in formants]
    for i in range(n):
        t = i / rate
        pitch = 140 + 40 * math.sin(2 * math.pi * 0.7 * t) + 15 * math.sin(2 * math.pi * 5.3 * t)
        phase += pitch / rate
        pulse = 1.0 if phase >= 1.0 else 0.0
        if phase >= 1.0:
            phase -= 1.0
        excitation = pulse + 0.02 * (rng.random() - 0.5)
        y = 0.0
        for k, (f, gain) in enumerate(formants):
            w = 2 * math.pi * min(f * (1 + 0.15 * math.sin(2 * math.pi * 1.3 * t + k)), rate * 0.45) / rate
            s1, s2 = state[k]
            s0 = excitation + 2 * 0.97 * math.cos(w) * s1 - 0.97 * 0.97 * s2
            state[k] = [s0, s1]
            y += gain * s0
        out.append(y * max(0.0, math.sin(math.pi * ((t * 3.5) % 1.0))) ** 0.6)
    peak = max(abs(v) for v in out) or 1.0
    w = wave.open(path, 'wb')
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(rate)
    w.writeframes(struct.pack('<%dh' % n, *[int(round(v / peak * 0.6 * 32767)) for v in out]))
    w.close()


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def ogg_packets(data):
    packets, current, pos = [], b'', 0
    while pos < len(data):
        assert data[pos:pos + 4] == b'OggS', 'not an Ogg page at %d' % pos
        segments = data[pos + 26]
        table = data[pos + 27:pos + 27 + segments]
        pos += 27 + segments
        for size in table:
            current += data[pos:pos + size]
            pos += size
            if size < 255:
                packets.append(current)
                current = b''
    return packets


def encode(wav_path, mode, vbr, outdir):
    w = wave.open(wav_path)
    assert w.getnchannels() == 1 and w.getsampwidth() == 2
    rate, n = w.getframerate(), w.getnframes()
    samples = struct.unpack('<%dh' % n, w.readframes(n))
    host = [int(f32(f32(s / 32768.0) * 32767.0)) for s in samples]
    raw = os.path.join(outdir, 'in.raw')
    with open(raw, 'wb') as f:
        f.write(struct.pack('<%dh' % n, *host))
    spx = os.path.join(outdir, 'out.spx')
    args = ['speexenc', '--rate', str(rate), '--le', '--16bit', '--quality', '4', '--comp', '2', mode]
    if vbr == '1':
        args.append('--vbr')
    subprocess.run(args + [raw, spx], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(spx, 'rb') as f:
        packets = ogg_packets(f.read())[2:]
    with open(os.path.join(outdir, 'packets.txt'), 'w') as f:
        for p in packets:
            f.write(p.hex() + '\n')


def decode(outdir):
    subprocess.run(['speexdec', '--no-enh', os.path.join(outdir, 'out.spx'), os.path.join(outdir, 'decoded.raw')],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


if __name__ == '__main__':
    command = sys.argv[1]
    if command == 'signal':
        signal(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
    elif command == 'encode':
        encode(*sys.argv[2:6])
    elif command == 'decode':
        decode(sys.argv[2])
    else:
        sys.exit('unknown command ' + command)
