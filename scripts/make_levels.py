#!/usr/bin/env python3
"""Writes the level files data/levels/levelNN.txt from the designs below.

Each design lists only the prepared rows at the bottom of the board, highest row first;
"." is an empty cell, a digit a box colour (1 Blue1, 2 Blue2, 3 Green, 4 Orange,
5 Pupple, 6 Red, 7 Yellow, 9 Grey). Empty rows are added on top up to 19.

Missions are (type, number): 1 Score, 2 Line, 3 x2, 4 x3, 5 x4, 11-17 and 19 the colour
of that box value plus 10, (0, 0) for no second mission. A second mission only counts
events of the first mission's kind, so every pair here shares the kind.

Run with --check to only validate and print a summary.
"""

import sys
from pathlib import Path

WIDTH = 11
HEIGHT = 19
FREE_TOP_ROWS = 4
COLOURS = set("1234567 9".replace(" ", ""))
MISSION_NAMES = {
    1: "Score", 2: "Line", 3: "x2", 4: "x3", 5: "x4", 11: "Blue1", 12: "Blue2",
    13: "Green", 14: "Orange", 15: "Pupple", 16: "Red", 17: "Yellow", 19: "Grey",
}

# (title, mission 1, mission 2, prepared rows top first)
LEVELS = [
    ("first line", (2, 1), (0, 0), [
        "333....3333",
    ]),
    ("two lines", (2, 2), (0, 0), [
        "22.....2222",
        "222...22222",
    ]),
    ("points", (1, 300), (0, 0), [
        "66.....6666",
        "666...66666",
        "6666.666666",
    ]),
    ("steps", (2, 4), (0, 0), [
        ".4.......4.",
        "22.2...2.22",
        "111111.1111",
    ]),
    ("valley", (1, 500), (0, 0), [
        "7.........7",
        "66.......66",
        "555.....555",
        "4444...4444",
        "33333.33333",
    ]),
    ("ledges", (2, 6), (0, 0), [
        "6.66..666.6",
        "2222..22222",
        "33333.33333",
    ]),
    ("red boxes", (16, 6), (0, 0), [
        "6.........6",
        "16.3...6.61",
        "2163.456612",
    ]),
    ("blue boxes", (11, 8), (0, 0), [
        ".1.......1.",
        "21.1..11.12",
        "1121.211311",
    ]),
    ("green corner", (13, 10), (0, 0), [
        "3.......3..",
        "33.....333.",
        "333..33333.",
        "3343.34334.",
    ]),
    ("yellow cups", (17, 10), (0, 0), [
        "..7.....7..",
        ".777...777.",
        "7717.777177",
    ]),
    ("grey floor", (19, 12), (0, 0), [
        "..5.....5..",
        "9.9.....9.9",
        "999...9.999",
        "9999.999999",
    ]),
    ("orange towers", (14, 10), (0, 0), [
        "44.......44",
        "414.....414",
        "4144...4414",
        "41444.44144",
    ]),
    ("purple wall", (15, 10), (0, 0), [
        "...5...5..5",
        ".5255..5525",
        ".5555255555",
    ]),
    ("deep blue", (12, 10), (0, 0), [
        "22.......22",
        "222...2.222",
        "2122.222122",
    ]),
    ("double", (3, 1), (0, 0), [
        "12345.67123",
        "31276.54321",
    ]),
    ("square hole", (3, 2), (0, 0), [
        "2323..32323",
        "4545..54545",
        "6767..76767",
        "1212..21212",
    ]),
    ("grey steps", (19, 20), (0, 0), [
        "9.........9",
        "99.9...9.99",
        "9999.9.9999",
        "9999.999999",
    ]),
    ("red rain", (16, 14), (0, 0), [
        ".6.......6.",
        "16.1..6.61.",
        "2616.616626",
    ]),
    ("triple", (4, 1), (0, 0), [
        "1.......5..",
        "2345123451.",
        "3451234512.",
        "4512345123.",
    ]),
    ("green stairs", (13, 16), (0, 0), [
        "3.......3..",
        "331...3313.",
        "3313..33133",
        "33134.33313",
    ]),
    ("skyline", (1, 1000), (0, 0), [
        "1.1.....1.1",
        "222.....222",
        "3333...3333",
        "44444.44444",
        "55555.55555",
        "66666.66666",
    ]),
    ("corner hook", (4, 1), (0, 0), [
        "..5...5...5",
        "..123451234",
        ".2345123451",
        ".3451234512",
    ]),
    ("yellow well", (17, 16), (0, 0), [
        "7.........7",
        "77.7....7.7",
        "7371...7377",
        "77173..7717",
        "371774.7173",
        "773771.7737",
    ]),
    ("two wells", (11, 16), (0, 0), [
        "1..1..1..2.",
        "1..21.1..21",
        "21.1211.111",
        "12.1131.211",
    ]),
    ("tetra", (5, 1), (0, 0), [
        "..1.3.5.7.2",
        ".4512345123",
        ".3451234512",
        ".2345123451",
        ".1234512345",
    ]),
    ("orange slope", (14, 18), (0, 0), [
        "44.........",
        "4414......1",
        "441444....4",
        "4414414..44",
        "1444144.414",
        "4414441.444",
    ]),
    ("purple tower", (15, 16), (0, 0), [
        ".....5.....",
        "....555....",
        "..5.525....",
        "525.555..55",
        "155.525.515",
        "552.551.552",
    ]),
    ("blue pyramid", (12, 16), (0, 0), [
        "....222....",
        "...22122...",
        "..2122212..",
        ".221222122.",
        ".2212221222",
    ]),
    ("messy tetra", (5, 1), (0, 0), [
        "...5.......",
        "1..4..6...3",
        "71.3.56.7.2",
        "6712345.671",
        "5671234.567",
        "4567123.456",
        "3456712.345",
    ]),
    ("grey fortress", (19, 28), (0, 0), [
        "9......9...",
        "99....999..",
        "999...9999.",
        "9999..99999",
        "99999.99999",
    ]),
    ("two stages", (2, 4), (2, 6), [
        "1.........1",
        "1.3.....3.1",
        "2345...4512",
        "34512..2123",
        "451234.1234",
        "5123451.345",
    ]),
    ("double double", (3, 1), (3, 2), [
        "1.......2.3",
        "1234..71234",
        "2345..12345",
        "3456..23456",
        "4567..34567",
        "5671..45671",
        "6712..56712",
    ]),
    ("high score", (1, 800), (1, 800), [
        "1.......1.1",
        "222....2222",
        "333...33333",
        "4444.444444",
        "5555.555555",
        "6666.666666",
        "7777.777777",
    ]),
    ("red checks", (16, 8), (16, 10), [
        ".6..2...6..",
        "626.626.626",
        "2626262.262",
        "6262626.626",
    ]),
    ("grey layers", (19, 10), (19, 12), [
        "99.......99",
        "99.....9999",
        "999...99999",
        "1234..71234",
        "99999.99999",
    ]),
    ("triple triple", (4, 1), (4, 1), [
        "1........2.",
        "67.23456.12",
        "56.12345.71",
        "45.71234.67",
        "34.67123456",
        "23.56712345",
        "12.45671234",
    ]),
    ("green maze", (13, 8), (13, 10), [
        "3....3....3",
        "331..3.31.3",
        "133..3313.3",
        "3313.333133",
    ]),
    ("tall stack", (2, 8), (2, 8), [
        "7.......2..",
        "6.71.6.71.5",
        "5671.5671.4",
        "4567.4567.3",
        "3456.345672",
        "2345.234561",
        "1234512345.",
    ]),
    ("long drop", (5, 1), (5, 1), [
        "2.3.....3.2",
        "12345.12345",
        "23451.23451",
        "34512.34512",
        "45123.45123",
        "51234.51234",
        "12345.12345",
        "23451.23451",
        "34512.34512",
    ]),
    ("grand finale", (1, 1200), (1, 1200), [
        "7.........7",
        "76.......67",
        "765.....567",
        "7654...4567",
        "12345.54321",
        "23451.15432",
        "3451.3.1543",
        "45123.32154",
        "51234.43215",
        "12345.54321",
    ]),
]


def full_board(prepared):
    return ["." * WIDTH] * (HEIGHT - len(prepared)) + prepared


def covered_holes(board):
    holes = 0
    for x in range(WIDTH):
        roof = False
        for row in board:
            if row[x] != ".":
                roof = True
            elif roof:
                holes += 1
    return holes


def check(number, title, m1, m2, prepared):
    problems = []
    if len(prepared) > HEIGHT - FREE_TOP_ROWS:
        problems.append("too many prepared rows")
    for row in prepared:
        if len(row) != WIDTH or any(c != "." and c not in COLOURS for c in row):
            problems.append(f"bad row {row!r}")
        if "." not in row:
            problems.append(f"full row {row!r}")
    if m1[0] not in MISSION_NAMES or m1[1] <= 0:
        problems.append("bad first mission")
    if m2 != (0, 0) and (m2[0] != m1[0] or m2[1] <= 0):
        problems.append("second mission must share the first one's kind")
    counts = {c: sum(row.count(c) for row in prepared) for c in COLOURS}
    if m1[0] == 19 and counts["9"] < m1[1] + m2[1]:
        problems.append("not enough grey boxes")
    board = full_board(prepared)
    summary = f"level{number:02d} {title:14} {MISSION_NAMES[m1[0]]} {m1[1]}"
    if m2 != (0, 0):
        summary += f" + {MISSION_NAMES[m2[0]]} {m2[1]}"
    if m1[0] >= 11:
        summary += f"  (board has {counts[str(m1[0] - 10)]})"
    summary += f"  rows {len(prepared)} holes {covered_holes(board)}"
    return problems, summary


def level_text(number, title, m1, m2, prepared):
    # Every line ends with one spare character before the carriage return: the reader
    # drops the last two characters of each line.
    lines = [f"level{number:02d} {title};"]
    lines.append(f'"mission1": "{m1[0]}_{m1[1]}","mission2":"{m2[0]}_{m2[1]}"}}')
    for row in full_board(prepared):
        lines.append("".join(f"[{'0' if c == '.' else c}]," for c in row))
    return "".join(line + "\r\n" for line in lines)


def main():
    only_check = "--check" in sys.argv[1:]
    out_dir = Path(__file__).resolve().parent.parent / "data" / "levels"
    failed = False
    for number, (title, m1, m2, prepared) in enumerate(LEVELS, start=1):
        problems, summary = check(number, title, m1, m2, prepared)
        print(summary)
        for problem in problems:
            print(f"  error: {problem}")
            failed = True
        if not only_check and not problems:
            path = out_dir / f"level{number:02d}.txt"
            path.write_bytes(level_text(number, title, m1, m2, prepared).encode("ascii"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
