#!/usr/bin/env python3
"""Speaks every card's name in the ten languages with espeak-ng and zips the WAV files into the voice
library: gen_voice.py ESPEAK OUT/VelCVoice3.dll. A card's file is its picture name, "Voice" and the
language's voice code: "Ch06VoiceEng.wav" is the six of hearts in English."""
import concurrent.futures
import os
import subprocess
import sys
import tempfile
import zipfile

SUITS = ["Ch", "Bu", "Kr", "Pi"]  # hearts, diamonds, clubs, spades
RANKS = ["06", "07", "08", "09", "10", "2J", "3Q", "4K", "5A"]  # six .. ace


def czech(rank, suit):
    # The suit is an adjective that takes the rank's gender.
    stems = ["srdcov", "károv", "křížov", "pikov"]
    words = ["šestka", "sedmička", "osmička", "devítka", "desítka", "kluk", "dáma", "král", "eso"]
    ending = {"kluk": "ý", "král": "ý", "eso": "é"}.get(words[rank], "á")
    return stems[suit] + ending + " " + words[rank]


# voice code: (espeak-ng voice, function of rank index and suit index giving the spoken name)
LANGUAGES = {
    "Eng": ("en", lambda r, s: ["six", "seven", "eight", "nine", "ten", "jack", "queen", "king", "ace"][r]
            + " of " + ["hearts", "diamonds", "clubs", "spades"][s]),
    "Rus": ("ru", lambda r, s: ["шестёрка", "семёрка", "восьмёрка", "девятка", "десятка", "валет", "дама",
                                "король", "туз"][r] + " " + ["червей", "бубен", "треф", "пик"][s]),
    "Deu": ("de", lambda r, s: ["Herz", "Karo", "Kreuz", "Pik"][s] + " " + ["Sechs", "Sieben", "Acht", "Neun",
                                                                             "Zehn", "Bube", "Dame", "König",
                                                                             "Ass"][r]),
    "Fra": ("fr-fr", lambda r, s: ["six", "sept", "huit", "neuf", "dix", "valet", "dame", "roi", "as"][r]
            + " de " + ["cœur", "carreau", "trèfle", "pique"][s]),
    "Spa": ("es", lambda r, s: ["seis", "siete", "ocho", "nueve", "diez", "jota", "reina", "rey", "as"][r]
            + " de " + ["corazones", "diamantes", "tréboles", "picas"][s]),
    "Chi": ("cmn", lambda r, s: ["红桃", "方块", "梅花", "黑桃"][s] + ["六", "七", "八", "九", "十", "杰克",
                                                                     "皇后", "国王", "尖儿"][r]),
    "Ita": ("it", lambda r, s: ["sei", "sette", "otto", "nove", "dieci", "fante", "donna", "re", "asso"][r]
            + " di " + ["cuori", "quadri", "fiori", "picche"][s]),
    "Cze": ("cs", czech),
    "Jap": ("ja", lambda r, s: ["ハート", "ダイヤ", "クラブ", "スペード"][s] + "の" + ["ろく", "なな", "はち",
                                                                                "きゅう", "じゅう", "ジャック",
                                                                                "クイーン", "キング",
                                                                                "エース"][r]),
    "Kor": ("ko", lambda r, s: ["하트", "다이아몬드", "클로버", "스페이드"][s] + " " + ["육", "칠", "팔", "구",
                                                                                  "십", "잭", "퀸", "킹",
                                                                                  "에이스"][r]),
}


def main():
    espeak, target = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        jobs = []
        for code, (voice, name) in LANGUAGES.items():
            for s, suit in enumerate(SUITS):
                for r, rank in enumerate(RANKS):
                    jobs.append((os.path.join(work, f"{suit}{rank}Voice{code}.wav"), voice, name(r, s)))

        def speak(job):
            path, voice, text = job
            subprocess.run([espeak, "-v", voice, "-s", "150", "-w", path, text], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            list(pool.map(speak, jobs))
        os.makedirs(os.path.dirname(target) or ".", exist_ok=True)
        part = target + ".part"
        with zipfile.ZipFile(part, "w", zipfile.ZIP_DEFLATED) as z:
            for path, _, _ in jobs:
                info = zipfile.ZipInfo(os.path.basename(path), date_time=(2020, 1, 1, 0, 0, 0))
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as f:
                    z.writestr(info, f.read())
        os.replace(part, target)


if __name__ == "__main__":
    main()
