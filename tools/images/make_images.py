#!/usr/bin/env python3
"""Writes the program's images into src/res: the toolbar strip, the sort
arrows, the icons, the splitter cursor and the Save As animation. Standard library only; run it from
anywhere, and commit its output with it.

    python3 tools/images/make_images.py [--check] [output folder]
"""

import os
import struct
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches

from animation import avi_file
from sprites import (ARROW_LEFT, BACKGROUND, COLOURS, CROSS, DETAILS_VIEW, DISK, DOUBLE_ARROW_RIGHT, FOLDER_CLOSED,
                     FOLDER_OPEN, GLASSES, GLOBE, LIST_VIEW, MAGNIFIER, NO_ENTRY, PAGE, PALETTE, PICTURE,
                     REFRESH_ARROW, SHEET_WITH_HAND, SILVER, SMALL_ARROW_RIGHT, SMALL_GLOBE, SMALL_MAGNIFIER,
                     SMALL_NO_ENTRY, TEXT_LINES, TWO_PAGES, URL_TEXT, blank, grid, overlay)


def mirrored(image):
    return [row[::-1] for row in image]


def scale2x(image):
    """Doubles an image with the Scale2x rule, which keeps pixel-art edges
    smooth instead of blocky."""
    height, width = len(image), len(image[0])

    def at(x, y):
        return image[min(max(y, 0), height - 1)][min(max(x, 0), width - 1)]

    out = [[''] * (2 * width) for _ in range(2 * height)]
    for y in range(height):
        for x in range(width):
            p, a, b, c, d = at(x, y), at(x, y - 1), at(x + 1, y), at(x - 1, y), at(x, y + 1)
            e0 = e1 = e2 = e3 = p
            if c == a and c != d and a != b:
                e0 = a
            if a == b and a != c and b != d:
                e1 = b
            if d == c and d != b and c != a:
                e2 = c
            if b == d and b != a and d != c:
                e3 = d
            out[2 * y][2 * x], out[2 * y][2 * x + 1] = e0, e1
            out[2 * y + 1][2 * x], out[2 * y + 1][2 * x + 1] = e2, e3
    return [''.join(row) for row in out]


def toolbar_images():
    """The 19 images in the order of the toolbar strip."""
    return [
        FOLDER_OPEN,                                       # 0 open folder
        DISK,                                              # 1 disk
        NO_ENTRY,                                          # 2 red no-entry sign
        CROSS,                                             # 3 black cross
        SHEET_WITH_HAND,                                   # 4 sheet with hand
        TWO_PAGES,                                         # 5 two pages
        LIST_VIEW,                                         # 6 list
        DETAILS_VIEW,                                      # 7 details
        overlay(PAGE, TEXT_LINES, 4, 4),                   # 8 text page
        overlay(PAGE, SMALL_GLOBE, 4, 5),                  # 9 page with globe
        overlay(PAGE, PICTURE, 4, 6),                      # 10 page with picture
        ARROW_LEFT,                                        # 11 arrow left
        mirrored(ARROW_LEFT),                              # 12 arrow right
        overlay(overlay(blank(16, 16), GLOBE, 0, 2), REFRESH_ARROW, 0, 0),  # 13 globe with red arrow
        overlay(blank(16, 16), MAGNIFIER, 2, 2),           # 14 magnifier
        overlay(overlay(blank(16, 16), MAGNIFIER, 0, 3), DOUBLE_ARROW_RIGHT, 8, 0),  # 15 magnifier with arrows
        overlay(overlay(blank(16, 16), GLOBE, 0, 0), SMALL_MAGNIFIER, 7, 6),  # 16 globe with magnifier
        GLASSES,                                           # 17 pair of glasses
        overlay(overlay(PAGE, SMALL_ARROW_RIGHT, 4, 2), URL_TEXT, 3, 9),  # 18 page with arrow and URL
    ]


def icons():
    """Icon number -> list of images (one per size)."""
    # A globe sitting in an open folder: the web, kept on the disk.
    front_flap = blank(16, 7) + FOLDER_OPEN[7:]
    program = overlay(overlay(FOLDER_OPEN, SMALL_GLOBE, 5, 1), front_flap)
    return {
        1: [program, scale2x(program)],
        2: [NO_ENTRY],
        3: [CROSS],
        4: [overlay(blank(16, 16), GLOBE, 1, 1)],
        5: [overlay(overlay(blank(16, 16), GLOBE, 0, 0), SMALL_MAGNIFIER, 7, 7)],
        6: [FOLDER_CLOSED],
        7: [FOLDER_OPEN],
        8: [SMALL_NO_ENTRY],
    }


SORT_UP = grid('''
........
...d....
..dsw...
..dsw...
.dsssw..
.dsssw..
dwwwwww.
........
''')
SORT_DOWN = grid('''
........
ddddddd.
.dsssw..
.dsssw..
..dsw...
..dsw...
...w....
........
''')

SPLITTER_HOT_SPOT = (9, 9)


def splitter_cursor():
    """Black shape with a white rim on a 32 x 32 grid: two bars with arrows
    to the left and right, centred on the hot spot."""
    black = set()
    cx, cy = SPLITTER_HOT_SPOT
    for y in range(cy - 8, cy + 9):
        black.add((cx - 1, y))
        black.add((cx + 1, y))
    for k in range(4):
        for y in range(cy - k, cy + k + 1):
            black.add((cx - 8 + k, y))
            black.add((cx + 8 - k, y))
    for x in range(cx - 8, cx - 1):
        black.add((x, cy))
    for x in range(cx + 2, cx + 9):
        black.add((x, cy))
    rows = []
    for y in range(32):
        row = ''
        for x in range(32):
            if (x, y) in black:
                row += 'k'
            elif any((x + dx, y + dy) in black for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                row += 'w'
            else:
                row += '.'
        rows.append(row)
    return rows


def palette_bytes():
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)


def pixel_index(c, background):
    return background if c == BACKGROUND else COLOURS[c]


def packed_4bpp_rows(image, background):
    """Bottom-up rows of 4-bit pixels, each padded to 4 bytes."""
    data = b''
    for row in reversed(image):
        indexes = [pixel_index(c, background) for c in row]
        if len(indexes) % 2:
            indexes.append(0)
        line = bytes((indexes[i] << 4) | indexes[i + 1] for i in range(0, len(indexes), 2))
        data += line + b'\0' * (-len(line) % 4)
    return data


def packed_1bpp_rows(image, is_set):
    data = b''
    for row in reversed(image):
        bits = 0
        line = b''
        for x, c in enumerate(row):
            bits = (bits << 1) | (1 if is_set(c) else 0)
            if x % 8 == 7:
                line += bytes([bits])
                bits = 0
        if len(row) % 8:
            line += bytes([bits << (8 - len(row) % 8)])
        data += line + b'\0' * (-len(line) % 4)
    return data


def info_header(width, height, bit_count, colours):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bit_count, 0, 0, 0, 0, colours, 0)


def bitmap_file(image, background):
    pixels = packed_4bpp_rows(image, background)
    header = info_header(len(image[0]), len(image), 4, 16) + palette_bytes()
    offset = 14 + len(header)
    return b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset) + header + pixels


def strip(images):
    return [''.join(image[y] for image in images) for y in range(len(images[0]))]


def icon_image(image):
    """An icon directory entry's image: 4-bit colour plus the AND mask."""
    width, height = len(image[0]), len(image)
    colour = packed_4bpp_rows(image, 0)
    mask = packed_1bpp_rows(image, lambda c: c == BACKGROUND)
    return info_header(width, 2 * height, 4, 16) + palette_bytes() + colour + mask


def icon_file(images):
    blobs = [icon_image(image) for image in images]
    out = struct.pack('<HHH', 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for image, blob in zip(images, blobs):
        out += struct.pack('<BBBBHHII', len(image[0]) % 256, len(image) % 256, 16, 0, 1, 4, len(blob), offset)
        offset += len(blob)
    return out + b''.join(blobs)


def cursor_file(image, hot_spot):
    """A monochrome cursor: white where the XOR bit is set over a cleared AND
    bit, black where both are clear, the screen where only AND is set."""
    width, height = len(image[0]), len(image)
    mono_palette = struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
    xor = packed_1bpp_rows(image, lambda c: c == 'w')
    mask = packed_1bpp_rows(image, lambda c: c == BACKGROUND)
    blob = info_header(width, 2 * height, 1, 2) + mono_palette + xor + mask
    out = struct.pack('<HHH', 0, 2, 1)
    out += struct.pack('<BBBBHHII', width, height, 2, 0, hot_spot[0], hot_spot[1], len(blob), 22)
    return out + blob


def check_size(name, image, width, height):
    if len(image) != height or any(len(row) != width for row in image):
        raise SystemExit('%s is not %d x %d' % (name, width, height))


def image_files():
    """File name -> contents of every image the resource script uses."""
    for number, image in enumerate(toolbar_images()):
        check_size('toolbar image %d' % number, image, 16, 16)
        # The toolbar shows images 16 x 15: the bottom row must stay empty.
        if image[15] != BACKGROUND * 16:
            raise SystemExit('toolbar image %d draws on its hidden bottom row' % number)
    files = {
        'toolbar.bmp': bitmap_file(strip(toolbar_images()), SILVER),
        'sort_arrows.bmp': bitmap_file(strip([SORT_UP, SORT_DOWN]), SILVER),
        'splitter.cur': cursor_file(splitter_cursor(), SPLITTER_HOT_SPOT),
        'extracting.avi': avi_file(scale2x(overlay(blank(16, 16), GLOBE, 1, 1)), scale2x(FOLDER_OPEN),
                                   scale2x(overlay(PAGE, TEXT_LINES, 4, 4))),
    }
    names = {1: 'zevo', 2: 'hidden', 3: 'deleted', 4: 'cache_root', 5: 'search_results', 6: 'folder',
             7: 'folder_open', 8: 'hidden_overlay'}
    for number, images in icons().items():
        files[names[number] + '.ico'] = icon_file(images)
    return files


def main():
    """With --check, writes nothing and fails when a file in the output
    folder differs from what the generator makes."""
    arguments = sys.argv[1:]
    check = '--check' in arguments
    arguments = [a for a in arguments if a != '--check']
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = arguments[0] if arguments else os.path.join(here, '..', '..', 'src', 'res')
    stale = []
    for name, data in image_files().items():
        path = os.path.join(out_dir, name)
        if check:
            try:
                with open(path, 'rb') as f:
                    if f.read() != data:
                        stale.append(name)
            except OSError:
                stale.append(name)
        else:
            with open(path, 'wb') as f:
                f.write(data)
    if stale:
        raise SystemExit('not as generated (run tools/images/make_images.py): ' + ', '.join(stale))


if __name__ == '__main__':
    main()
