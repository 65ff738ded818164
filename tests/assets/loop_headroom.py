#!/usr/bin/env python3
"""Every packed Ogg Vorbis clip, decoded as the game plays it, keeps 0.5 dB of headroom: no sample reaches
full scale. Exits 77 (skipped) without oggdec."""
import math
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

HEADROOM_DB = 0.5


def main(audio):
    if not shutil.which("oggdec"):
        print("SKIPPED: oggdec is missing (apt-get install vorbis-tools)")
        return 77
    clips = sorted(pathlib.Path(audio).glob("*.ogg"))
    if not clips:
        print(f"no Ogg clips under {audio}")
        return 1
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        for clip in clips:
            decoded = pathlib.Path(tmp) / (clip.stem + ".wav")
            subprocess.run(["oggdec", "--quiet", "-o", str(decoded), str(clip)], check=True)
            with wave.open(str(decoded), "rb") as w:
                pcm = w.readframes(w.getnframes())
            samples = struct.unpack(f"<{len(pcm) // 2}h", pcm)
            peak = max(abs(x) for x in samples) / 32768
            full = sum(1 for x in samples if abs(x) >= 32767)
            db = 20 * math.log10(peak) if peak > 0 else -200.0
            ok = db <= -HEADROOM_DB
            failed += not ok
            print(f"{clip.stem:14} decoded peak {db:6.2f} dBFS, {full} samples at full scale"
                  + ("" if ok else f"  (over -{HEADROOM_DB} dBFS)"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
