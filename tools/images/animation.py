"""The progress animation of Save As: a page flies from the globe (the cached
web) into an open folder. An AVI of 8-bit frames compressed with RLE8, the
only compression besides none that the animation control plays itself.
"""

import struct

from sprites import BACKGROUND, COLOURS, PALETTE, SILVER

WIDTH, HEIGHT = 272, 60
FRAMES = 26
FRAMES_PER_SECOND = 10


def paint(canvas, image, left, top):
    for y, row in enumerate(image):
        for x, c in enumerate(row):
            if c != BACKGROUND and 0 <= top + y < HEIGHT and 0 <= left + x < WIDTH:
                canvas[top + y][left + x] = COLOURS[c]


def frames(globe, folder, page):
    """Frame canvases (rows of palette indexes, top row first)."""
    start_x, end_x = 52, 206
    out = []
    for n in range(FRAMES):
        canvas = [[SILVER] * WIDTH for _ in range(HEIGHT)]
        paint(canvas, globe, 14, HEIGHT - len(globe) - 2)
        paint(canvas, folder, WIDTH - len(folder[0]) - 14, HEIGHT - len(folder) - 2)
        # The page follows a flat arc; it is under way in all but the last
        # two frames, which show the folder alone before the loop restarts.
        if n < FRAMES - 2:
            t = n / (FRAMES - 3)
            x = round(start_x + (end_x - start_x) * t)
            y = round(28 - 24 * 4 * t * (1 - t))
            paint(canvas, page, x, y)
        out.append(canvas)
    return out


def rle8(canvas):
    """Encoded runs only, bottom row first, each row ended by 0,0 and the
    bitmap by 0,1."""
    data = bytearray()
    for row in reversed(canvas):
        x = 0
        while x < len(row):
            run = 1
            while x + run < len(row) and run < 255 and row[x + run] == row[x]:
                run += 1
            data += bytes([run, row[x]])
            x += run
        data += b'\0\0'
    data[-2:] = b'\0\1'
    return bytes(data)


def chunk(fourcc, payload):
    return fourcc + struct.pack('<I', len(payload)) + payload + (b'\0' if len(payload) % 2 else b'')


def riff_list(kind, fourcc, payload):
    return chunk(kind, fourcc + payload)


def avi_file(globe, folder, page):
    encoded = [rle8(canvas) for canvas in frames(globe, folder, page)]
    largest = max(len(frame) for frame in encoded)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    bitmap_info = struct.pack('<IiiHHIIiiII', 40, WIDTH, HEIGHT, 1, 8, 1, largest, 0, 0, len(PALETTE),
                              len(PALETTE)) + palette
    microseconds = 1000000 // FRAMES_PER_SECOND
    avih = struct.pack('<14I', microseconds, largest * FRAMES_PER_SECOND, 0, 0x10, FRAMES, 0, 1, largest, WIDTH,
                       HEIGHT, 0, 0, 0, 0)
    strh = b'vids' + b'RLE ' + struct.pack('<IHHIIIIIIiI4h', 0, 0, 0, 0, 1, FRAMES_PER_SECOND, 0, FRAMES, largest,
                                           -1, 0, 0, 0, WIDTH, HEIGHT)
    header = riff_list(b'LIST', b'hdrl', chunk(b'avih', avih) +
                       riff_list(b'LIST', b'strl', chunk(b'strh', strh) + chunk(b'strf', bitmap_info)))
    movi = b''
    index = b''
    for frame in encoded:
        # Offsets count from the 'movi' identifier.
        index += b'00dc' + struct.pack('<III', 0x10, 4 + len(movi), len(frame))
        movi += chunk(b'00dc', frame)
    body = b'AVI ' + header + riff_list(b'LIST', b'movi', movi) + chunk(b'idx1', index)
    return chunk(b'RIFF', body)
