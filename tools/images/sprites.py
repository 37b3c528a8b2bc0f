"""The program's images as character grids, one character per pixel.

Colours are those of the standard 16-colour palette; '.' is the background
(the toolbar's button face, or the transparent part of an icon).
"""

PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

# Grid character -> palette index.
COLOURS = {
    'k': 0, 'r': 1, 'g': 2, 'o': 3, 'n': 4, 'p': 5, 't': 6, 's': 7,
    'd': 8, 'R': 9, 'G': 10, 'Y': 11, 'B': 12, 'M': 13, 'C': 14, 'w': 15,
}
BACKGROUND = '.'
SILVER = 7


def grid(text):
    rows = [row for row in text.strip('\n').split('\n')]
    width = max(len(row) for row in rows)
    return [row.ljust(width, '.') for row in rows]


def overlay(base, top, left=0, upper=0):
    """`top` drawn over `base` at (left, upper); '.' in `top` lets `base` show."""
    out = [list(row) for row in base]
    for y, row in enumerate(top):
        for x, c in enumerate(row):
            if c != BACKGROUND and 0 <= upper + y < len(out) and 0 <= left + x < len(out[0]):
                out[upper + y][left + x] = c
    return [''.join(row) for row in out]


def blank(width, height):
    return ['.' * width for _ in range(height)]


GLOBE = grid('''
....nnnnn....
..nnBggBBnn..
.nBgGgBBBBBn.
.nggGgBBggBn.
nBgGgBBBgGgBn
nBBggBBBBggBn
nBBBgBBBBBgBn
nBBBBBBBgBBBn
nBBBBBBggGBBn
.nBBBBBgGBBn.
.nBBBBBBgBBn.
..nnBBBBBnn..
....nnnnn....
''')

SMALL_GLOBE = grid('''
..nnnn..
.nBggBn.
nBgGBgBn
nBggBBgn
nBBBBggn
nBBBgGBn
.nBBBgn.
..nnnn..
''')

PAGE = grid('''
..kkkkkkkkk.....
..kwwwwwwwkk....
..kwwwwwwwkwk...
..kwwwwwwwkkkk..
..kwwwwwwwwwwk..
..kwwwwwwwwwwk..
..kwwwwwwwwwwk..
..kwwwwwwwwwwk..
..kwwwwwwwwwwk..
..kwwwwwwwwwwk..
..kwwwwwwwwwwk..
..kwwwwwwwwwwk..
..kwwwwwwwwwwk..
..kwwwwwwwwwwk..
..kkkkkkkkkkkk..
................
''')

TEXT_LINES = grid('''
kkkkk
.....
kkkkkkk
.....
kkkkkk
.....
kkkkkkk
.....
kkkk
''')

MAGNIFIER = grid('''
...kkkk....
..kCwwCk...
.kCwwCCCk..
kCwwCCCCsk.
kwwCCCCCsk.
kwCCCCCCsk.
kCCCCCCssk.
.kCCCCsskk.
..ksssskkk.
...kkkk.kkk
.........kkk
..........kk
''')

FOLDER_CLOSED = grid('''
................
................
..kkkkk.........
.kwYYYYk........
kwYYYYYYkkkkkk..
kwwwwwwwwwwwwwk.
kwYYYYYYYYYYYYko
kwYYYYYYYYYYYYko
kwYYYYYYYYYYYYko
kwYYYYYYYYYYYYko
kwYYYYYYYYYYYYko
kwYYYYYYYYYYYYko
kwYYYYYYYYYYYYko
kkkkkkkkkkkkkkko
.ooooooooooooooo
................
''')

FOLDER_OPEN = grid('''
................
................
..kkkkk.........
.kwYYYYk........
kwYYYYYYkkkkkk..
kwYYYYYYYYYYYk..
kwYYYYYYYYYYYk..
kwYYkkkkkkkkkkkk
kwYkwwwwwwwwwwwk
kwkwYYYYYYYYYYk.
kwkwYYYYYYYYYYk.
kkwYYYYYYYYYYk..
kkwYYYYYYYYYYk..
kkkkkkkkkkkkk...
................
................
''')

NO_ENTRY = grid('''
................
.....kkkkkk.....
...kkRRRRRRkk...
..kRRRRRRRRRRk..
..kRRRRRRRRRRk..
.kRRRRRRRRRRRRk.
.kRwwwwwwwwwwRk.
.kRwwwwwwwwwwRk.
.kRwwwwwwwwwwRk.
.kRRRRRRRRRRRRk.
..kRRRRRRRRRRk..
..kRRRRRRRRRRk..
...kkRRRRRRkk...
.....kkkkkk.....
................
................
''')

SMALL_NO_ENTRY = grid('''
................
................
................
................
................
................
................
................
..........kkkk..
.........kRRRRk.
........kRRRRRRk
........kRwwwwRk
........kRRRRRRk
.........kRRRRk.
..........kkkk..
................
''')

CROSS = grid('''
................
................
..kkk......kkk..
..kkkk....kkkk..
...kkkk..kkkk...
....kkkkkkkk....
.....kkkkkk.....
......kkkk......
.....kkkkkk.....
....kkkkkkkk....
...kkkk..kkkk...
..kkkk....kkkk..
..kkk......kkk..
................
................
................
''')

DISK = grid('''
................
.kkkkkkkkkkkkkk.
.kdkssssssssdkk.
.kdksskkkssskdk.
.kdksskkkssskdk.
.kdksskkksssskdk
.kdkssssssssskdk
.kddddddddddddk.
.kddddddddddddk.
.kddwwwwwwwwddk.
.kddwkkkkkkwddk.
.kddwwwwwwwwddk.
.kddwkkkkkkwddk.
.kkdwwwwwwwwddk.
.kkkkkkkkkkkkkk.
................
''')

SHEET_WITH_HAND = grid('''
.....kkkkkkk....
.....kwwwwwkk...
.....kwkkkwkwk..
.....kwwwwwkkkk.
.....kwkkkkkkwk.
.....kwwwwwwwwk.
.kk..kwkkkkkkwk.
kwwk.kwwwwwwwwk.
kwwwkkwkkkkkkwk.
.kwwwwkwwwwwwwk.
..kwwwwkkkkkkwk.
..kwwwwwwkwwwwk.
..kwwwwwwkkkkkk.
...kwwwwwk......
....kkkkk.......
................
''')

TWO_PAGES = grid('''
kkkkkkkk........
kwwwwwwkk.......
kwkkkkwkwk......
kwwwwwwkkkk.....
kwkkkkkkkkkkk...
kwwwwwkwwwwwkk..
kwkkkkkwkkkkkwk.
kwwwwwkwwwwwkkkk
kwkkkkkwkkkkkkwk
kwwwwwkwwwwwwwwk
kkkkkkkwkkkkkkwk
......kwwwwwwwwk
......kwkkkkkkwk
......kwwwwwwwwk
......kkkkkkkkkk
................
''')

LIST_VIEW = grid('''
................
................
.nB.kkkkk.nB.kkk
.nn.......nn....
................
.nB.kkkkkk.nB.kk
.nn.......nn....
................
.nB.kkkk..nB.kkk
.nn.......nn....
................
.nB.kkkkk.nB.kk.
.nn.......nn....
................
................
................
''')

DETAILS_VIEW = grid('''
................
kkkkkkkkkkkkkkkk
kssssssksssskssk
kkkkkkkkkkkkkkkk
.nB.kkkkk.kkk.kk
.nn.............
.nB.kkkkkk.kk.kk
.nn.............
.nB.kkkk..kkk.kk
.nn.............
.nB.kkkkk.kk..kk
.nn.............
................
................
................
................
''')

PICTURE = grid('''
kkkkkkkk
kCCCCYYk
kCCCCYYk
kCCgCCCk
kCgggCgk
kggggggk
kkkkkkkk
''')

ARROW_LEFT = grid('''
................
................
................
......k.........
.....kGk........
....kGGkkkkkkk..
...kGGGGGGGGGk..
..kGGGGGGGGGGk..
...kgGGGGGGGGk..
....kgGkkkkkkk..
.....kgk........
......k.........
................
................
................
................
''')

GLASSES = grid('''
................
................
................
................
.k............k.
k..............k
k.kkkkk..kkkkk.k
kkkCCwkkkkCCwkkk
..kCCCCkkCCCCk..
..kCCCCk.kCCCk..
..kCCCkk.kkCCk..
...kkkk...kkkk..
................
................
................
................
''')

URL_TEXT = grid('''
n.n.nn..n..
n.n.n.n.n..
n.n.nn..n..
n.n.n.n.n..
.n..n.n.nnn
''')

DOUBLE_ARROW_RIGHT = grid('''
k...k...
kk..kk..
kRk.kRk.
kRRkkRRk
kRk.kRk.
kk..kk..
k...k...
''')

SMALL_ARROW_RIGHT = grid('''
...k.
...kk
kkkkRk
kRRRRRk
kkkkRk
...kk
...k.
''')

REFRESH_ARROW = grid('''
....RRRRRR......
..RRRRRRRRRR....
.RRr......rRR...
.Rr........RR...
........RRRRRRR.
.........RRRRR..
..........RRR...
...........R....
''')

SMALL_MAGNIFIER = grid('''
.kkkk....
kCwCCk...
kwCCCk...
kCCCsk...
kCCssk...
.kkkkkk..
.....kkk.
......kkk
.......kk
''')
