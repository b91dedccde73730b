"""Small helpers for writing our flat-vector SVG art by hand-tuned code.

Every sprite shares one outline colour, one light direction (top-left) and the
same way of shading: a flat fill, a darker shade shape on the lower/right side
and a soft white highlight on the upper/left side.
"""
import math

OUT = "#2a1a2e"          # the thick dark outline used everywhere
FONT = "League Spartan"


def clamp(v, lo=0, hi=255):
    return max(lo, min(hi, v))


def hex2rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(r, g, b):
    return "#%02x%02x%02x" % (clamp(int(round(r))), clamp(int(round(g))), clamp(int(round(b))))


def shade(h, f):
    """f < 0 darkens towards a dusky purple, f > 0 lightens towards warm white."""
    r, g, b = hex2rgb(h)
    if f < 0:
        t = -f
        tr, tg, tb = 40, 20, 50
    else:
        t = f
        tr, tg, tb = 255, 246, 226
    return rgb2hex(r + (tr - r) * t, g + (tg - g) * t, b + (tb - b) * t)


def mix(a, b, t):
    ra, ga, ba = hex2rgb(a)
    rb, gb, bb = hex2rgb(b)
    return rgb2hex(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


class Doc:
    """One SVG document; gradients get ids unique within the file."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, p="g"):
        self._n += 1
        return "%s%d" % (p, self._n)

    def add(self, s):
        self.body.append(s)
        return self

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("lg")
        st = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (o, c, a)
                     for o, c, a in _stops(stops))
        self.defs.append('<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g">%s</linearGradient>'
                         % (gid, x1, y1, x2, y2, st))
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self.uid("rg")
        st = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (o, c, a)
                     for o, c, a in _stops(stops))
        f = ""
        if fx is not None:
            f = ' fx="%g" fy="%g"' % (fx, fy)
        self.defs.append('<radialGradient id="%s" cx="%g" cy="%g" r="%g"%s>%s</radialGradient>'
                         % (gid, cx, cy, r, f, st))
        return "url(#%s)" % gid

    def blur(self, sd):
        fid = self.uid("bl")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%g"/></filter>' % (fid, sd))
        return "url(#%s)" % fid

    def clip(self, shape):
        cid = self.uid("cp")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, shape))
        return "url(#%s)" % cid

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, "".join(self.defs), "\n".join(self.body)))


def _stops(stops):
    out = []
    for s in stops:
        if len(s) == 2:
            out.append((s[0], s[1], 1))
        else:
            out.append(s)
    return out


def attrs(fill=None, stroke=OUT, sw=5, op=None, extra=""):
    a = []
    a.append('fill="%s"' % (fill if fill else "none"))
    if stroke and sw:
        a.append('stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (stroke, sw))
    if op is not None:
        a.append('opacity="%g"' % op)
    if extra:
        a.append(extra)
    return " ".join(a)


def path(d, fill=None, stroke=OUT, sw=5, op=None, extra=""):
    return '<path d="%s" %s/>' % (d, attrs(fill, stroke, sw, op, extra))


def rect(x, y, w, h, rx=0, fill=None, stroke=OUT, sw=5, op=None, extra=""):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" %s/>' % (x, y, w, h, rx, attrs(fill, stroke, sw, op, extra))


def circle(cx, cy, r, fill=None, stroke=OUT, sw=5, op=None, extra=""):
    return '<circle cx="%g" cy="%g" r="%g" %s/>' % (cx, cy, r, attrs(fill, stroke, sw, op, extra))


def ellipse(cx, cy, rx, ry, fill=None, stroke=OUT, sw=5, op=None, extra=""):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" %s/>' % (cx, cy, rx, ry, attrs(fill, stroke, sw, op, extra))


def poly(pts, fill=None, stroke=OUT, sw=5, op=None, extra="", closed=True):
    d = "M" + " L".join("%g,%g" % p for p in pts) + (" Z" if closed else "")
    return path(d, fill, stroke, sw, op, extra)


def group(items, transform=None, op=None, extra=""):
    a = ""
    if transform:
        a += ' transform="%s"' % transform
    if op is not None:
        a += ' opacity="%g"' % op
    if extra:
        a += " " + extra
    return "<g%s>%s</g>" % (a, "".join(items))


def text(x, y, s, size, fill="#ffffff", stroke=OUT, sw=8, anchor="middle", weight="bold", extra=""):
    s = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    st = ""
    if stroke and sw:
        st = ' stroke="%s" stroke-width="%g" stroke-linejoin="round" paint-order="stroke"' % (stroke, sw)
    return ('<text x="%g" y="%g" font-family="%s" font-weight="%s" font-size="%g" text-anchor="%s" fill="%s"%s %s>%s</text>'
            % (x, y, FONT, weight, size, anchor, fill, st, extra, s))


def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rrect_path(x, y, w, h, r):
    return ("M%g,%g h%g a%g,%g 0 0 1 %g,%g v%g a%g,%g 0 0 1 %g,%g h%g a%g,%g 0 0 1 %g,%g v%g a%g,%g 0 0 1 %g,%g Z"
            % (x + r, y, w - 2 * r, r, r, r, r, h - 2 * r, r, r, -r, r, -(w - 2 * r), r, r, -r, -r, -(h - 2 * r), r, r, r, -r))
