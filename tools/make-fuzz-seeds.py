#!/usr/bin/env python3
"""Writes the generated seed inputs of fuzz targets whose inputs are binary
records (the others' seeds are written by hand). Run from the repository:
tools/make-fuzz-seeds.py; it rewrites the files it owns and nothing else.

  fuzz/corpus/teamdb/  team records of "TeamDB.stats" (the harness puts the
                       header of 30 teams in front and zero-fills)
  fuzz/corpus/kitfile/ a script length byte, the operation script, then the
                       content of the disc's files (see kitfile_fuzz.cpp)
  fuzz/corpus/stadiumdb/ whole "STADIUMDB.stats" tables (header and 320-byte rows)
  fuzz/corpus/playbase/ images of "PLAYBASE.stats" (header, 40-byte records)
  fuzz/corpus/pregame/ 500-byte pregame records as a memory card may return them
"""
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
TEAM = 324  # bytes a team record


def team(index, short, league, division, name, abbreviation, wins, losses, recent, streak):
    r = bytearray(TEAM)
    r[0] = index
    r[1:1 + len(short)] = short
    r[6] = ord(league)
    r[7] = ord(division)
    r[8] = index % 3                       # home ballpark
    struct.pack_into("<I", r, 88, recent)  # newest result in bit 0
    r[108:108 + len(name)] = name          # 16 characters leave no terminator
    r[124] = 1 + index % 5                 # next rotation slot
    r[125] = 5
    r[126:126 + len(abbreviation)] = abbreviation
    struct.pack_into("<h", r, 192, losses)
    struct.pack_into("<h", r, 202, wins)
    r[206] = ord("ECMP"[index % 4])
    struct.pack_into("<h", r, 294, streak)
    struct.pack_into("<h", r, 310, wins + losses)
    struct.pack_into("<f", r, 44, 1.5e6)
    return bytes(r)


STADIUM = 320  # bytes a ballpark row


def stadium(name, stem, fences, walls, terminated=True):
    r = bytearray((b"\xff" if not terminated else b"\0") * STADIUM)
    r[1:1 + len(name)] = name
    r[66:66 + len(stem)] = stem
    if terminated:
        r[1 + len(name)] = 0
        r[66 + len(stem)] = 0
    r[157] = ord("O")
    struct.pack_into("<f", r, 160, 0.01)
    r[164] = 3
    struct.pack_into("<8h", r, 182, *fences)
    struct.pack_into("<8b", r, 198, *walls)
    struct.pack_into("<f", r, 208, 400.0)
    for row, shift in enumerate([0, -35, 20, 0, 0, 0, 0, 0, 0]):
        for i, (d, a) in enumerate([(290, 72), (310, 45), (290, 18)]):
            struct.pack_into("<hbB", r, 212 + 12 * row + 4 * i, d + shift, a, 0)
    return bytes(r)


def stadium_table(rows, count=None):
    return struct.pack("<III", STADIUM, 1, len(rows) if count is None else count) + b"".join(rows)


def write(folder, name, data):
    path = os.path.join(ROOT, "fuzz", "corpus", folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    write("teamdb", "two_teams",
          team(0, b"RIV", "N", "W", b"Riverside", b"RIV", 40, 30, 0b1011, 2) +
          team(1, b"HAR", "A", "E", b"Harbor", b"HAR", 30, 40, 0b0100, -3))
    write("teamdb", "thirty_full_names",
          b"".join(team(i, b"ABCDE", "NA"[i // 15], "WCE"[i % 3], b"ABCDEFGHIJKLMNOP", b"ABCD",
                        i * 3, 90 - i * 3, 0xFFFFFFFF >> i, 15 - i) for i in range(30)))
    write("teamdb", "odd_values",
          team(29, b"\xff\xff\xff\xff\xff", "X", "Q", b"\xff" * 16, b"\xff" * 4, -5, -7, 0x80000000, -32768) +
          team(200, b"", "N", "C", b"", b"", 0, 0, 0, 32767))

    park = stadium(b"Riverside Park", b"riverside", (330, 350, 378, 400, 400, 378, 350, 330),
                   (10, 10, 8, 8, 8, 8, 10, 10))
    write("stadiumdb", "twenty_one_rows", stadium_table([park] * 21))
    write("stadiumdb", "count_past_the_end", stadium_table([park] * 21, 22))
    write("stadiumdb", "unterminated_texts",
          stadium_table([stadium(b"N" * 65, b"S" * 86, (-1, 0, 32767, -32768, 5, 6, 7, 8),
                                 (-1, 127, -128, 0, 1, 2, 3, 4), terminated=False)] * 21))

    # kitfile: operations 0/1 read (element size, 16-bit count), 2 a line
    # (16-bit maximum), 3 seek (32-bit offset, whence), 4 end of file,
    # 5 tell, 6 close and open again.
    def kitfile(script, content):
        return bytes([len(script)]) + bytes(script) + content

    text = b"first line\r\nsecond line\nthird\r\r\n\nno end"
    write("kitfile", "lines", kitfile([2, 20, 0, 2, 4, 0, 5, 4, 2, 0, 1, 3, 0xFE, 0xFF, 0xFF, 0xFF, 1, 2, 40, 0, 4],
                                      text))
    with open(os.path.join(ROOT, "fuzz", "corpus", "kitstream", "checker4.txd"), "rb") as f:
        write("kitfile", "chunks", kitfile([], f.read()))
    long_text = b"".join(b"%05d " % i + bytes(range(65, 65 + i % 60)) + b"\n" for i in range(400))
    write("kitfile", "past_the_buffer",
          kitfile([0, 1, 0xB8, 0x0B,              # 3000 bytes
                   1, 4, 0x28, 0x23,              # 9000 elements of 4 bytes
                   3, 0x10, 0x27, 0, 0, 0,        # seek to 10000
                   2, 0x00, 0x10,                 # a line of at most 4096
                   3, 0xF0, 0xFF, 0xFF, 0xFF, 1,  # 16 back
                   0, 0, 0x00, 0x30,              # 12288 bytes
                   3, 0, 0, 0, 0, 2, 4, 5, 6, 2, 0xFF, 0x00], long_text))

    # playbase: the 12-byte header (record size, version, count), then
    # records of the index as text, eight play and eight infield codes.
    def playbase(count, records, codes=b"CRC D L NNcrI D G x?"):
        out = struct.pack("<III", 40, 1, count)
        for i in range(records):
            body = bytes(codes[(i + k) % len(codes)] for k in range(32))
            out += (b"%05d" % i) + body + b"\0\0\0"
        return out

    write("playbase", "full", playbase(240, 240))
    write("playbase", "one_short", playbase(239, 239))
    write("playbase", "count_overstated", playbase(240, 239))
    write("playbase", "extra_records", playbase(241, 242))
    write("playbase", "header_only", struct.pack("<III", 40, 1, 0))

    # pitchprofiles: the 12-byte header (record size, version, count), then
    # 236-byte records of signed bytes.
    def pitchprofiles(count, records, fill=lambda i, k: (i * 37 + k * 11) % 128):
        out = struct.pack("<III", 236, 1, count)
        for i in range(records):
            out += bytes(fill(i, k) for k in range(236))
        return out

    write("pitchprofiles", "four", pitchprofiles(4, 4))
    write("pitchprofiles", "count_overstated", pitchprofiles(5, 4))
    write("pitchprofiles", "fewer_counted", pitchprofiles(2, 4))
    write("pitchprofiles", "one_short", pitchprofiles(1, 1)[:-1])
    write("pitchprofiles", "zero_count", pitchprofiles(0, 1))
    write("pitchprofiles", "header_only", struct.pack("<III", 236, 1, 0))
    write("pitchprofiles", "extreme_values", pitchprofiles(2, 2, lambda i, k: 0x80 if (i + k) % 2 else 0x7F))

    # pregame: the 500-byte set-up record (words little-endian).
    def pregame(words=(), bytes_=()):
        r = bytearray(500)
        defaults = {1: 2, 4: 12, 8: 27, 12: 1, 28: 27, 32: 27, 40: 1, 44: 3, 48: 9, 76: 4, 80: 5}
        for offset, value in defaults.items():
            if offset == 1:
                r[1] = value
            else:
                struct.pack_into("<i", r, offset, value)
        for k in range(40):
            struct.pack_into("<H", r, 358 + 2 * k, 50)
        for offset, value in words:
            struct.pack_into("<i", r, offset, value)
        for offset, value in bytes_:
            r[offset] = value
        return bytes(r)

    write("pregame", "defaults", pregame())
    write("pregame", "all_ones", b"\xff" * 500)
    write("pregame", "short", b"\x05\x09\x00\x00\x1e")
    write("pregame", "special_and_assembled_teams", pregame(words=[(4, 33), (8, 31), (76, 0), (80, 0), (52, 1)]))
    write("pregame", "out_of_range_fields",
          pregame(words=[(4, 43), (8, -7), (12, 300), (28, 1000), (32, -1), (48, 0), (52, 7), (76, 9), (80, -3)],
                  bytes_=[(1, 1), (0, 4)] + [(358 + k, 0xff) for k in range(80)]))
    write("pregame", "two_humans_attract_mode", pregame(words=[(4, 29), (8, 32), (76, 1), (80, 3)], bytes_=[(1, 9)]))


if __name__ == "__main__":
    main()
