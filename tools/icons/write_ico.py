#!/usr/bin/env python3
"""Writes a Windows .ico from square pictures: write_ico.py OUT.ico SIZE=FILE ...

FILE ending in .png is stored as it is (the form Windows reads for 256-pixel images); any other
FILE holds SIZE*SIZE*4 bytes of RGBA, rows top to bottom, and is stored as a 32-bit DIB: rows
bottom-up in BGRA order, followed by the 1-bit mask that marks the fully transparent pixels.
"""
import struct
import sys


def dib(size, rgba):
    if len(rgba) != size * size * 4:
        sys.exit(f"{size}: expected {size * size * 4} bytes of RGBA, got {len(rgba)}")
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    mask = bytearray()
    mask_stride = (size + 31) // 32 * 4
    for y in reversed(range(size)):
        row_mask = bytearray(mask_stride)
        for x in range(size):
            r, g, b, a = rgba[(y * size + x) * 4:(y * size + x) * 4 + 4]
            pixels += bytes((b, g, r, a))
            if a == 0:
                row_mask[x // 8] |= 0x80 >> (x % 8)
        mask += row_mask
    return header + bytes(pixels) + bytes(mask)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    images = []
    for arg in argv[2:]:
        size_text, path = arg.split("=", 1)
        size = int(size_text)
        with open(path, "rb") as f:
            data = f.read()
        images.append((size, data if path.endswith(".png") else dib(size, data)))
    images.sort(key=lambda image: image[0])
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in images:
        dim = 0 if size >= 256 else size  # 0 stands for 256
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv)
