import json as _json
import os as _os

# The chapters and their palettes come from the game's chapter table, the one place they are written.
_TABLE = _os.path.join(_os.path.dirname(_os.path.abspath(__file__)), '..', '..', 'content', 'tuning', 'chapters.json')
with open(_TABLE, encoding='utf-8') as _f:
    _CHAPTERS = _json.load(_f)['chapters']
CHAPTERS = [c['city'] for c in _CHAPTERS]
PAL = {c['city']: dict(sky0=c['palette']['skyTop'], sky1=c['palette']['skyBottom'],
                       bld=c['palette']['buildings'], light=c['palette']['light']) for c in _CHAPTERS}

def hx(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))

def mix(a, b, t):
    """t=0 gives a, t=1 gives b."""
    A, B = hx(a), hx(b)
    return '#%02x%02x%02x' % tuple(int(round(A[i] + (B[i] - A[i]) * t)) for i in range(3))

def lighten(a, t): return mix(a, '#ffffff', t)
def darken(a, t): return mix(a, '#000000', t)
