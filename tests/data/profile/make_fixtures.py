#!/usr/bin/env python3
"""Writes the byte fixtures of the profile tests with Python's struct module,
independently of the program's own codec.

pro_sample.dct: five slots; slot 3 has a bad magic. Every profile carries a
recognisable pattern in its reserved areas, a name, report rates, DPI levels
and one macro button.
"""
import struct, os

HERE = os.path.dirname(os.path.abspath(__file__))
MAGIC = 0xFCFB7892

def profile(pid, name, magic=MAGIC):
    b = bytearray(2148)
    struct.pack_into('<II', b, 0, magic, pid)
    for i in range(520):
        b[8 + i] = (i * 7 + pid) & 0xFF               # reserved bytes 8..527
    nm = name.encode('utf-16-le')
    b[528:528 + len(nm)] = nm
    struct.pack_into('<h', b, 570, 3)                 # silent level
    struct.pack_into('<i', b, 608, 1)                 # nMode
    # mode 1, key 2: macro button (category 5) with macro id 0x123456
    struct.pack_into('<IiiiiiIIII', b, 612 + 400 * 1 + 40 * 2,
                     0x05000000, 10, 20, 110, 40, 3, 0x123456, 0, 0, 0)
    struct.pack_into('<III', b, 1812, 0x1000, 0x500, 0x125)
    struct.pack_into('<iiiii', b, 1824, 3, 550, 10, 1, 0)
    for lvl in range(8):
        struct.pack_into('<iiIi', b, 1848 + 16 * lvl, 800 * (lvl + 1), 0, 0x0000FF << (lvl % 3 * 8), lvl == 7)
    b[1976:1979] = bytes([2, 3, 4])
    struct.pack_into('<HBB', b, 1980, 2, 2, 1)
    b[1984:1987] = bytes([9, 8, 7])
    struct.pack_into('<I', b, 2020, 0x3050)
    b[2100] = 0xEE                                     # reserved tail
    return bytes(b)

slots = [profile(0x101, 'One'), profile(0x102, 'Two'), profile(0x103, 'Bad', magic=0x12345678),
         profile(0x104, 'Four'), profile(0x105, 'Five')]
with open(os.path.join(HERE, 'pro_sample.dct'), 'wb') as f:
    f.write(b''.join(slots))
with open(os.path.join(HERE, 'profile_one.bin'), 'wb') as f:
    f.write(slots[0])
