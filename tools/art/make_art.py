"""Draws every generated SVG in content/art and writes content/art/INDEX.md whole: the rows of the
files drawn by hand come from tools/art/hand_drawn.json, and those files are never written.

Run from anywhere: python3 tools/art/make_art.py
  --check   draws into a temporary folder instead and fails unless content/art holds exactly what it
            draws, the files listed as drawn by hand, and the index it writes (ctest runs this).
The drawings are checked against the rasteriser by tools/check_art.cpp, a ctest test too.
"""
import json, os, shutil, sys, tempfile
sys.dont_write_bytecode = True      # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common, ombrel, sky, skyline, buildings, items, characters, ui, chapter, story
from palette import CHAPTERS

def u(px):
    return ('%.2f' % (px / 100.0)).rstrip('0').rstrip('.')

def size_of(name):
    with open(os.path.join(common.OUT, name + '.svg')) as f:
        head = f.read(300)
    import re
    w = float(re.search(r' width="([0-9.]+)"', head).group(1))
    h = float(re.search(r' height="([0-9.]+)"', head).group(1))
    return w, h

def row(name, what, pivot='centre'):
    w, h = size_of(name)
    return '| `%s.svg` | %s | %s × %s | %s |\n' % (name, what, u(w), u(h), pivot)

HEAD = '''# Art

Every picture the game shows, as SVG drawn for SDL2_image's rasteriser: paths, basic shapes, fills and
strokes with opacity, two-stop linear and radial gradients, transforms and groups; no text, filters,
masks, clip paths, `<use>`, stylesheets or embedded images. `tools/art/make_art.py` draws most of them
and writes this page; the files drawn by hand are listed, with their rows here, in `tools/art/hand_drawn.json`,
and the generator leaves them alone. `tools/check_art.cpp` checks that each file keeps to that subset and
rasterises it (a ctest test), and renders contact sheets and mock frames for a look.

Conventions:

- Sizes are in world units. The files are drawn at 100 pixels per world unit (a 2.15 × 3.45 building is
  215 × 345 px), so rasterise at `size × pixels-per-unit` of the screen (72 at 1280 × 720).
- Everything that moves faces right, the way Ombrel flies. Pivot is the centre unless the table says
  otherwise.
- Colours follow the art direction's palettes: one sky gradient, one silhouette colour and one light per
  chapter; pickups and hazards keep their colours in every chapter.
- The letter disc carries no letter: the game writes the letter on top in ink `#1a1410` (a deep green
  `#1e7a34`, which keeps 4:1 on the parchment, while laudano shows it). UI text is written by the game over
  the panel and the buttons.
- Every pickup and hazard wears a light rim behind its drawing (`<g id="rim">`): cream `#efe3c2` for what
  helps, a pale danger red `#ffa899` for what harms, so each stands 3:1 or more from every sky (a test reads
  these colours). Help and harm never share a hue: green is laudano's alone.

'''

def build():
    names = []
    names += ombrel.build()
    names += sky.build()
    names += skyline.build()
    bl = buildings.build()
    names += items.build()
    names += characters.build()
    names += ui.build()
    names += chapter.build()
    names += story.build()

    t = HEAD
    t += '## Ombrel\n\nAbout 0.8 units tall inside a 1 × 1 frame; the frames share one centre, so they swap in place.\n\n'
    t += '| file | what | size | pivot |\n| --- | --- | --- | --- |\n'
    for n, what in (('ombrel_fly_0', 'flying, cloak down (gliding)'),
                    ('ombrel_fly_1', 'flying, cloak up: the flap; alternate with `fly_0` about 8 times a second'),
                    ('ombrel_rise', 'rising ("Up"): the cloak lifted, tilted upwards, smiling'),
                    ('ombrel_boost', 'the ink boost: leaning forward, eyes screwed up'),
                    ('ombrel_slow', 'slowed ("LowSpeed"): slouched, sleepy'),
                    ('ombrel_look_back', 'looking back over the shoulder ("Lookback", when the Red Death comes)'),
                    ('ombrel_death_0', 'death 1/3: struck, a splash of ink behind'),
                    ('ombrel_death_1', 'death 2/3: tumbling, X eyes, stars'),
                    ('ombrel_death_2', 'death 3/3: the empty cloak falling, a small soul rising; about 0.25 s a frame')):
        t += row(n, what)
    t += row('feather_smoke', 'the feather of smoke trailed while rising; shown behind Ombrel, its right end at his back', 'right end, middle (1.0, 0.6 of the height from the top)')
    t += row('dizzy_stars', 'stars circling over the head while gravity is inverted; spin or bob it', 'centre; place about 0.5 above Ombrel\'s centre')
    t += row('laudano_glow', 'green halo while laudano runs, semi-transparent; pulse its scale', 'centre, on Ombrel\'s centre')

    t += '\n## Pickups, hazards and effects\n\n| file | what | size | pivot |\n| --- | --- | --- | --- |\n'
    for n, what, pv in (('letter_disc', 'parchment disc under a letter', 'centre'),
                        ('laudano_bottle', 'laudano: an amber bottle with a green drop on its label', 'centre'),
                        ('ink_bottle', 'ink bottle, deep blue, a quill in it', 'centre'),
                        ('ink_splash', 'ink splash, when an ink bottle bursts', 'centre'),
                        ('fish', 'the collectable fish, silver-blue', 'centre'),
                        ('mine', 'mine: black with red studs', 'centre'),
                        ('explosion_0', 'explosion 1/3: the flash', 'centre'),
                        ('explosion_1', 'explosion 2/3: the fireball', 'centre'),
                        ('explosion_2', 'explosion 3/3: smoke and embers; about 0.1 s a frame', 'centre'),
                        ('pickup_sparkle', 'pick-up sparkle; scale it up and fade it out', 'centre'),
                        ('toxic_bubble', 'toxic bubble, poison violet (harm is never laudano\'s green) with the harm rim; touching it inverts gravity', 'centre; the generator puts the bubble\'s root on the roof centre, so place the sprite 0.4 above the root'),
                        ('toxic_smoke', 'violet smoke rising from a toxic bubble once the player is near', 'bottom centre, on the bubble'),
                        ('speed_reducer_fog', 'speed reducer zone: a low bank of cold mist with drifting streaks; stretch it to the zone', 'centre'),
                        ('boss_trap', 'a generic boss trap: a hazard-striped plate with a red edge and teeth, in the harm rim; stretch it to the trap', 'centre'),
                        ('red_death_idle', 'the Red Death: crimson robe, pale mask, reaching forward (about 3 tall)', 'centre'),
                        ('red_death_scream', 'the Red Death screaming: mask tilted back, mouth open, arms up', 'centre'),
                        ('end_wall', 'end-of-level wall: a tall gothic gate with light beyond it; at y = 1 it spans the view from its foot to 2 units above the top', 'centre')):
        t += row(n, what, pv)

    t += '\n## Roof traps\n\nSpikes with a red edge, one per trap template, 0.45 tall with a solid part of about 0.4. '
    t += 'Each strip is 0.9 shorter than its building, so centred on the roof it covers it from 0.45 to width − 0.45 '
    t += 'and leaves the chimneys and spurs at the ends clear. The generator puts a trap\'s origin on the roof 1 unit '
    t += 'in from the building\'s left edge, so the strip\'s centre sits width / 2 − 1 from that origin.\n\n'
    t += '| file | for buildings | size | pivot |\n| --- | --- | --- | --- |\n'
    for W in (215, 300, 445):
        t += row('spikes_%d' % W, '%s wide' % u(W), 'centre of the bottom edge')

    t += '\n## Chapters\n\nPer chapter (`paris`, `london`, `sea`, `maelstrom`, `castle`):\n\n'
    t += '| file | what | size | pivot |\n| --- | --- | --- | --- |\n'
    for ch in CHAPTERS:
        t += row('sky_' + ch, ch.capitalize() + ' sky: the two-stop gradient, with its moon, stars, fog or storm; fixed to the camera, fills the view', 'centre, on the camera')
    for ch in CHAPTERS:
        t += row('skyline_%s_far' % ch, ch.capitalize() + ' far skyline, pale with haze; tiles horizontally every 35.6 units', 'bottom edge on the bottom of the view')
        t += row('skyline_%s_near' % ch, ch.capitalize() + ' near skyline, darker; tiles horizontally every 35.6 units', 'bottom edge on the bottom of the view')
    for ch in CHAPTERS:
        t += row('street_' + ch, ch.capitalize() + ' boss stage ground: the city\'s paving under a lit kerb; spans the view', 'centre')
    for ch in CHAPTERS:
        t += row('chapter_' + ch, ch.capitalize() + ' picture for the level introduction screen (shown about 8 × 4.5, 576 × 324 px at 1280 × 720)', 'centre')
    t += '''
Motifs: Paris, mansard roofs with dormers, chimney stacks, shopfront arches, an iron tower and domes far off;
London, soot-black brick, rows of chimney pots with smoke, clock gables, gothic pinnacles, a clock tower;
Sea, ships laid up in dock with masts and portholes, plank warehouses with loading doors, striped harbour
towers with beacons, pilings and foam, ships at anchor and a lighthouse; Maelstrom, sea stacks of black
rock with storm-lit tops, wrecks driven into the cliffs, broken masts, a whirlpool and lightning;
Castle, battlements and machicolations, lancet windows and arrow slits, turrets, banners, a castle on
its crag and dead trees under a blood moon.

## Buildings

Three height classes in three widths, two looks (`a`, `b`) of each, per chapter: 18 per chapter, 90 in all.
The file name is `building_<chapter>_<class>_<width × 100>_<look>.svg`.

- Pivot: the building's left edge at the foot of the image, which stands on the generator's ground line
  (y = −4.75); the image's centre is at (width / 2, image height / 2) from it. The foot of every
  building is a darker plinth 0.35 tall.
- Roof line: the flat top, 0.3 below the top of the image, where traps and toxic bubbles sit; it is the
  template's `height` (`BuildingSettings`): low 3.15, mid 4.65, high 6.15. A solid box of width ×
  `height` matches the drawing; only chimney pots, merlons, pinnacles, mast stumps and rock spurs rise
  above it, near the ends, and no higher than 0.3.
- Width is the template's `width`: 2.15, 3.0 or 4.45 (buildings stand edge to edge). The drawings
  also read well mirrored.

| class | `height` (roof line) | image height | widths |
| --- | --- | --- | --- |
| low | 3.15 | 3.45 | 2.15, 3.0, 4.45 |
| mid | 4.65 | 4.95 | 2.15, 3.0, 4.45 |
| high | 6.15 | 6.45 | 2.15, 3.0, 4.45 |

| file | chapter | class | size (w × h) | `height` |
| --- | --- | --- | --- | --- |
'''
    for (name, ch, cls, w, v, H, R) in bl:
        t += '| `%s.svg` | %s | %s | %s × %s | %s |\n' % (name, ch, cls, u(w), u(H), u(R))
        names.append(name)

    t += '\n## Interface\n\nUI sizes are given in pixels at the 1280 × 720 reference (1 world unit = 72 px there).\n\n'
    t += '| file | what | size (units) | pivot |\n| --- | --- | --- | --- |\n'
    for n, what in (('panel_parchment', 'parchment panel with an ink border and corner flourishes; shown about 600 × 375 px on a dimmed screen'),
                    ('button_stamp', 'button: an ink stamp, about 240 × 80 px; the label goes on top in parchment colour'),
                    ('icon_pause', 'pause'), ('icon_sound_on', 'sound on'), ('icon_sound_off', 'sound off'),
                    ('icon_fish_empty', 'a fish not yet found: faded outline'), ('icon_fish_full', 'a fish found'),
                    ('ombrel_icon', 'the game icon, square with rounded corners (512 × 512 px; scale down for the desktop entry)'),
                    ('white', 'plain white square for the fades and backdrops, tinted to their colour; stretch it over the screen')):
        t += row(n, what + ('' if not n.startswith('icon_') else ': parchment glyph with an ink outline, about 64 × 64 px'))
    t += story.index(row)
    t = with_hand_drawn(t, HAND_DRAWN)
    with open(os.path.join(common.OUT, 'INDEX.md'), 'w') as f:
        f.write(t)
    return names

# --- the files drawn by hand

ART = common.OUT  # the game's art folder, where the hand-drawn files live
HAND_DRAWN = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'hand_drawn.json')

def hand_drawn_row(e):
    return '| `%s.svg` | %s | %s | %s |\n' % (e['name'], e['what'], e['size'], e.get('pivot', 'centre'))

def hand_drawn_entries(listing):
    return listing['placed'] + [e for sec in listing['sections'] for e in sec['files']]

def hand_drawn_names(path=HAND_DRAWN):
    with open(path) as f:
        listing = json.load(f)
    return [n for e in hand_drawn_entries(listing) for n in [e['name']] + e.get('also', [])]

def with_hand_drawn(t, path):
    """The index with the hand-drawn rows put in: each placed row after the row it names, each
    section after the generated ones."""
    with open(path) as f:
        listing = json.load(f)
    for e in listing['placed']:
        anchor = '| `%s.svg` |' % e['after']
        at = t.find(anchor)
        if at < 0:
            sys.exit('%s: "%s" is to follow %s.svg, which has no row' % (path, e['name'], e['after']))
        end = t.index('\n', at) + 1
        t = t[:end] + hand_drawn_row(e) + t[end:]
    for sec in listing['sections']:
        t += '\n## %s\n\n%s\n\n' % (sec['title'], '\n'.join(sec['about']))
        t += '| file | what | size | pivot |\n| --- | --- | --- | --- |\n'
        for e in sec['files']:
            t += hand_drawn_row(e)
    return t

def check():
    """Draws into a temporary folder and lists every way content/art differs from it."""
    problems = []
    drawn_dir = tempfile.mkdtemp(prefix='ombrel-art-')
    try:
        common.OUT = drawn_dir
        names = set(build())
        hand = hand_drawn_names()
        for n in sorted(set(hand) & names):
            problems.append('%s.svg is listed as drawn by hand in %s, but make_art.py draws it' % (n, HAND_DRAWN))
        for n in sorted(set(hand)):
            if not os.path.exists(os.path.join(ART, n + '.svg')):
                problems.append('%s.svg is listed in %s but is not in %s' % (n, HAND_DRAWN, ART))
        for name in sorted(os.listdir(drawn_dir)):
            mine, theirs = os.path.join(drawn_dir, name), os.path.join(ART, name)
            if not os.path.exists(theirs):
                problems.append('%s is drawn by make_art.py but missing from %s' % (name, ART))
            elif open(mine, 'rb').read() != open(theirs, 'rb').read():
                problems.append('%s differs from what make_art.py draws' % name)
        for name in sorted(os.listdir(ART)):
            if name.endswith('.svg') and name[:-4] not in names and name[:-4] not in hand:
                problems.append('%s is neither drawn by make_art.py nor listed in %s' % (name, HAND_DRAWN))
    finally:
        common.OUT = ART
        shutil.rmtree(drawn_dir, ignore_errors=True)
    for p in problems:
        print('make_art --check: ' + p)
    if problems:
        print('Run python3 tools/art/make_art.py to redraw the art and its index; list a file drawn by hand, '
              'with its row, in tools/art/hand_drawn.json.')
        return 1
    print('make_art --check: content/art is what make_art.py draws, %d files drawn by hand beside it' % len(set(hand_drawn_names())))
    return 0

if __name__ == '__main__':
    if sys.argv[1:] == ['--check']:
        sys.exit(check())
    if sys.argv[1:]:
        sys.exit('usage: make_art.py [--check]')
    names = build()
    hand = set(hand_drawn_names())
    strays = sorted(n[:-4] for n in os.listdir(ART) if n.endswith('.svg') and n[:-4] not in set(names) | hand)
    for n in strays:
        print('warning: %s.svg is neither drawn here nor listed in tools/art/hand_drawn.json, so the index leaves it out' % n)
    print('%d files drawn, %d drawn by hand' % (len(set(names)), len(hand)))
