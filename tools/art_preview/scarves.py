#!/usr/bin/env python3
"""Writes the player's scarf art: world/player_scarf.svg (grey, to tint) and the fifty shop scarves
world/scarves/scarf_01.svg ... scarf_50.svg, all one shape, ordered from plain to rare.

The scarves are kept as SVG in the art folder like every other picture; this script is how they were
made and how to remake them all after changing the shape. Run: python3 tools/art_preview/scarves.py
"""
import os
import sys

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art", "world")
OUT = "#1F2428"

# The scarf, top-down on the player's shared canvas (pivot at the centre, facing up): a ring round the
# neck (the head covers its middle) and two tails trailing behind over the back.
RING = '<circle cx="0" cy="-6" r="30"/>'
TAIL_A = '<path d="M 4 14 C 2 26 6 38 8 52 L 24 50 C 22 36 20 26 18 14 Z"/>'
TAIL_B = '<path d="M 16 12 C 24 22 32 30 40 40 L 30 50 C 24 40 18 30 10 20 Z"/>'
KNOT = '<ellipse cx="12" cy="16" rx="11" ry="9"/>'
SHAPE = TAIL_B + TAIL_A + RING + KNOT
SCALE = 0.85  # the player's parts are drawn a little large and shrunk to about 0.9 units wide


def header(comment):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<!-- %s\n     100 px = 1 unit; pivot at the centre (0,0),'
            ' on the canvas shared with the other player parts. -->\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="-60 -60 120 120">\n' % comment)


def scarf_svg(comment, base, defs="", overlay="", fringe=None, shine=0.28, shade=0.22):
    """base: fill of the shape (colour or url); overlay: pattern drawn over it, clipped to the shape."""
    fringe = fringe or OUT
    s = header(comment)
    s += '  <defs>\n    <clipPath id="shape">%s</clipPath>\n%s  </defs>\n' % (SHAPE, defs)
    s += '  <g transform="scale(%g)">\n' % SCALE
    # the outline is one thick stroke behind the whole shape, so only its silhouette is drawn
    s += '  <g fill="%s" stroke="%s" stroke-width="12" stroke-linejoin="round">%s</g>\n' % (OUT, OUT, SHAPE)
    s += '  <g fill="%s">%s</g>\n' % (base, SHAPE)
    if overlay:
        s += '  <g clip-path="url(#shape)">%s</g>\n' % overlay
    # knit ribs and shading so every pattern still reads as soft wool
    s += ('  <g clip-path="url(#shape)" fill="none" stroke="#1F2428" stroke-opacity="0.10" stroke-width="2">'
          '<path d="M 8 22 L 14 48 M 14 20 L 19 47 M 16 22 L 34 44 M 20 18 L 37 38"/></g>\n')
    s += ('  <g clip-path="url(#shape)"><circle cx="6" cy="2" r="30" fill="#1F2428" opacity="%g"/>'
          '<path d="M 2 40 L 40 36 L 40 60 L 0 60 Z" fill="#1F2428" opacity="%g"/>'
          '<path d="M -25 -19 A 30 30 0 0 1 -6 -35" fill="none" stroke="#FFFFFF" stroke-width="5" '
          'stroke-linecap="round" opacity="%g"/></g>\n' % (shade * 0.6, shade * 0.6, shine))
    # fringes at the tail ends
    s += ('  <g stroke="%s" stroke-width="3" stroke-linecap="round"><path d="M 11 53 L 10 58 M 16 53 L 16 58 '
          'M 21 52 L 22 57 M 33 50 L 36 54 M 37 46 L 41 49"/></g>\n' % fringe)
    s += ('  <g fill="none" stroke="%s" stroke-width="2.5" stroke-opacity="0.45">%s%s</g>\n'
          % (OUT, KNOT, '<path d="M 10 20 C 18 30 24 40 30 50"/>'))
    s += '  </g>\n</svg>\n'
    return s


# ---- pattern helpers ---------------------------------------------------------------------------------
_n = [0]


def pid():
    _n[0] += 1
    return "p%d" % _n[0]


def stripes(colours, width, angle=-20):
    """Even stripes of the given colours; returns (defs, overlay)."""
    i = pid()
    h = width * len(colours)
    rects = "".join('<rect x="0" y="%g" width="%g" height="%g" fill="%s"/>' % (k * width, h, width, c)
                    for k, c in enumerate(colours))
    d = ('    <pattern id="%s" patternUnits="userSpaceOnUse" width="%g" height="%g" patternTransform="rotate(%g)">'
         '%s</pattern>\n' % (i, h, h, angle, rects))
    return d, '<rect x="-60" y="-60" width="120" height="120" fill="url(#%s)"/>' % i


def band_stripes(bg, band, width, gap, angle=-20, thin=None):
    i = pid()
    h = width + gap
    thin_r = ''
    if thin:
        thin_r = '<rect x="0" y="%g" width="%g" height="2" fill="%s"/>' % (width + gap / 2 - 1, h, thin)
    d = ('    <pattern id="%s" patternUnits="userSpaceOnUse" width="%g" height="%g" patternTransform="rotate(%g)">'
         '<rect width="%g" height="%g" fill="%s"/><rect width="%g" height="%g" fill="%s"/>%s</pattern>\n'
         % (i, h, h, angle, h, h, bg, h, width, band, thin_r))
    return d, '<rect x="-60" y="-60" width="120" height="120" fill="url(#%s)"/>' % i


def dots(colour, r, step, angle=0):
    i = pid()
    d = ('    <pattern id="%s" patternUnits="userSpaceOnUse" width="%g" height="%g" patternTransform="rotate(%g)">'
         '<circle cx="%g" cy="%g" r="%g" fill="%s"/><circle cx="0" cy="0" r="%g" fill="%s"/>'
         '<circle cx="%g" cy="0" r="%g" fill="%s"/><circle cx="0" cy="%g" r="%g" fill="%s"/>'
         '<circle cx="%g" cy="%g" r="%g" fill="%s"/></pattern>\n'
         % (i, step, step, angle, step / 2, step / 2, r, colour, r, colour, step, r, colour, step, r, colour,
            step, step, r, colour))
    return d, '<rect x="-60" y="-60" width="120" height="120" fill="url(#%s)"/>' % i


def checks(a, b, size, angle=0, opacity=1.0):
    """Two-colour checks drawn by crossing translucent bands (gingham / buffalo)."""
    i = pid()
    h = size * 2
    d = ('    <pattern id="%s" patternUnits="userSpaceOnUse" width="%g" height="%g" patternTransform="rotate(%g)">'
         '<rect width="%g" height="%g" fill="%s"/><rect width="%g" height="%g" fill="%s" opacity="%g"/>'
         '<rect width="%g" height="%g" fill="%s" opacity="%g"/></pattern>\n'
         % (i, h, h, angle, h, h, a, size, h, b, 0.55 * opacity, h, size, b, 0.55 * opacity))
    return d, '<rect x="-60" y="-60" width="120" height="120" fill="url(#%s)"/>' % i


def tartan(bg, c1, c2, size=16, angle=0):
    i = pid()
    h = size
    d = ('    <pattern id="%s" patternUnits="userSpaceOnUse" width="%g" height="%g" patternTransform="rotate(%g)">'
         '<rect width="%g" height="%g" fill="%s"/>'
         '<rect x="0" y="0" width="%g" height="%g" fill="%s" opacity="0.6"/>'
         '<rect x="0" y="0" width="%g" height="%g" fill="%s" opacity="0.6"/>'
         '<rect x="%g" y="0" width="1.6" height="%g" fill="%s"/><rect x="0" y="%g" width="%g" height="1.6" fill="%s"/>'
         '</pattern>\n'
         % (i, h, h, angle, h, h, bg, h * 0.4, h, c1, h, h * 0.4, c1, h * 0.7, h, c2, h * 0.7, h, c2))
    return d, '<rect x="-60" y="-60" width="120" height="120" fill="url(#%s)"/>' % i


def zigzag(bg, fg, size=12, thick=4, angle=0):
    i = pid()
    w = size
    h = size
    d = ('    <pattern id="%s" patternUnits="userSpaceOnUse" width="%g" height="%g" patternTransform="rotate(%g)">'
         '<rect width="%g" height="%g" fill="%s"/>'
         '<path d="M -1 %g L %g %g L %g %g" fill="none" stroke="%s" stroke-width="%g" stroke-linejoin="miter"/>'
         '</pattern>\n'
         % (i, w, h, angle, w, h, bg, h * 0.75, w / 2, h * 0.25, w + 1, h * 0.75, fg, thick))
    return d, '<rect x="-60" y="-60" width="120" height="120" fill="url(#%s)"/>' % i


def motif(bg, shape, step, angle=0, offset=True):
    """A small shape (drawn round 0,0) repeated on a staggered grid."""
    i = pid()
    h = step
    cells = '<g transform="translate(%g %g)">%s</g>' % (h / 4, h / 4, shape)
    if offset:
        cells += '<g transform="translate(%g %g)">%s</g>' % (h * 3 / 4, h * 3 / 4, shape)
    bgr = '<rect width="%g" height="%g" fill="%s"/>' % (h, h, bg) if bg else ''
    d = ('    <pattern id="%s" patternUnits="userSpaceOnUse" width="%g" height="%g" patternTransform="rotate(%g)">'
         '%s%s</pattern>\n' % (i, h, h, angle, bgr, cells))
    return d, '<rect x="-60" y="-60" width="120" height="120" fill="url(#%s)"/>' % i


def star(r, colour, stroke=None):
    import math
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append("%.2f,%.2f" % (rr * math.cos(a), rr * math.sin(a)))
    st = ' stroke="%s" stroke-width="1" stroke-linejoin="round"' % stroke if stroke else ''
    return '<polygon points="%s" fill="%s"%s/>' % (" ".join(pts), colour, st)


def flake(r, colour, w=1.4):
    arms = "".join('<path d="M 0 0 L 0 %g M 0 %g L %g %g M 0 %g L %g %g" transform="rotate(%d)"/>'
                   % (-r, -r * 0.6, -r * 0.3, -r * 0.85, -r * 0.6, r * 0.3, -r * 0.85, a) for a in range(0, 360, 60))
    return '<g stroke="%s" stroke-width="%g" stroke-linecap="round" fill="none">%s</g>' % (colour, w, arms)


def heart(r, colour):
    return ('<path d="M 0 %g C %g %g %g %g 0 %g C %g %g %g %g 0 %g Z" fill="%s"/>'
            % (r * 0.9, -r * 1.4, 0, -r * 0.6, -r * 1.2, -r * 0.3, r * 0.6, -r * 1.2, r * 1.4, 0, r * 0.9, colour))


def fish(colour, eye="#1F2428"):
    return ('<g><ellipse cx="0" cy="0" rx="4.5" ry="2.6" fill="%s"/><path d="M 3.5 0 L 7 -2.6 L 7 2.6 Z" fill="%s"/>'
            '<circle cx="-2.2" cy="-0.6" r="0.7" fill="%s"/></g>' % (colour, colour, eye))


def gradient(stops, x1=0, y1=-40, x2=0, y2=55, gid=None):
    gid = gid or pid()
    st = "".join('<stop offset="%g" stop-color="%s"/>' % (o, c) for o, c in stops)
    d = ('    <linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%g" y1="%g" x2="%g" y2="%g">%s</linearGradient>\n'
         % (gid, x1, y1, x2, y2, st))
    return d, "url(#%s)" % gid


def overlay_rect(fill, opacity=1):
    return '<rect x="-60" y="-60" width="120" height="120" fill="%s" opacity="%g"/>' % (fill, opacity)


# ---- the fifty scarves -------------------------------------------------------------------------------
def catalogue():
    items = []

    def add(title, base, defs="", overlay="", **kw):
        items.append((title, base, defs, overlay, kw))

    # 1-10 solids
    for title, c in [("Classic Red", "#E5484D"), ("Sky Blue", "#6DBEE5"), ("Leaf Green", "#4CAF6A"),
                     ("Sunny Yellow", "#FFC857"), ("Violet", "#9B6BDB"), ("Bubblegum", "#F58CB8"),
                     ("Navy", "#2F4B8A"), ("Charcoal", "#4A5561"), ("Snow White", "#F4F8FB"), ("Teal", "#1FA79A")]:
        add(title, c)
    # 11-20 stripes and two-tones
    add("Candy Stripe", "#FFFFFF", *stripes(["#E5484D", "#FFFFFF"], 6))
    add("Sailor", "#FFFFFF", *stripes(["#2F4B8A", "#FFFFFF"], 5))
    add("Lime Stripe", "#FFC857", *stripes(["#4CAF6A", "#FFC857"], 6))
    add("Varsity", "#2F4B8A", *band_stripes("#2F4B8A", "#E5484D", 8, 8, thin="#FFFFFF"))
    add("Berry Stripe", "#9B6BDB", *stripes(["#9B6BDB", "#F58CB8"], 6))
    d, ov = "", '<rect x="-60" y="-60" width="60" height="120" fill="#FFC857"/>'
    add("Two-Tone Sun", "#6DBEE5", d, ov + '<rect x="0" y="-60" width="60" height="120" fill="#6DBEE5"/>')
    add("Domino", "#1F2428", "", '<rect x="0" y="-60" width="60" height="120" fill="#F4F8FB"/>'
        '<rect x="-60" y="-60" width="60" height="120" fill="#39424C"/>')
    add("Mint Pinstripe", "#A8E6CF", *band_stripes("#A8E6CF", "#1FA79A", 2, 5, angle=-20))
    add("Ribbon", "#E5484D", *band_stripes("#E5484D", "#FFC857", 3, 10, thin="#FFFFFF"))
    add("Tricolour", "#E5484D", *stripes(["#2F4B8A", "#FFFFFF", "#E5484D"], 6))
    # 21-30 dots, checks, zigzags
    add("Polka Red", "#E5484D", *dots("#FFFFFF", 2.6, 10))
    add("Night Dots", "#2F4B8A", *dots("#FFFFFF", 1.6, 8))
    add("Lemon Dots", "#FFC857", *dots("#3B8BC2", 2.4, 10))
    add("Sweetheart", "#F58CB8", *motif("#F58CB8", heart(3.2, "#FFFFFF"), 14))
    add("Lumberjack", "#E5484D", *checks("#E5484D", "#1F2428", 7))
    add("Gingham Blue", "#FFFFFF", *checks("#FFFFFF", "#3B8BC2", 5))
    add("Highland Tartan", "#2E7D4F", *tartan("#2E7D4F", "#1F3F6E", "#FFC857", 16))
    add("Plum Check", "#9B6BDB", *checks("#F0E4FF", "#6A3FB0", 6, angle=45))
    add("Zigzag Frost", "#6DBEE5", *zigzag("#6DBEE5", "#FFFFFF", 12, 4))
    add("Zigzag Tropic", "#1FA79A", *zigzag("#1FA79A", "#FFC857", 10, 4))
    # 31-40 prints
    add("Starry Night", "#22386B", *motif("#22386B", star(3.6, "#FFC857"), 14))
    add("Snowfall", "#6DBEE5", *motif("#6DBEE5", flake(3.6, "#FFFFFF"), 14))
    d1, o1 = motif("#2F4B8A", '<polygon points="0,-7 5,0 0,7 -5,0" fill="#E5484D"/>', 14, offset=True)
    add("Argyle", "#2F4B8A", d1, o1 + '<g opacity="0.5">%s</g>' % stripes(["#FFFFFF", "none", "none", "none"], 1.2, 35)[1],
        )
    items[-1] = ("Argyle", "#2F4B8A", d1 + stripes(["#FFFFFF", "none", "none", "none", "none", "none"], 1.2, 35)[0],
                 o1 + '<rect x="-60" y="-60" width="120" height="120" fill="url(#p%d)" opacity="0.6"/>' % _n[0], {})
    add("Fish Market", "#1FA79A", *motif("#1FA79A", fish("#FFC857"), 13, angle=-15))
    add("Chevron", "#A8E6CF", *zigzag("#A8E6CF", "#2F4B8A", 14, 5, angle=90))
    add("Candy Cane", "#FFFFFF", *stripes(["#E5484D", "#FFFFFF", "#4CAF6A", "#FFFFFF"], 4, angle=35))
    d, ov = stripes(["#4CAF6A", "#A8E6CF", "#F58CB8", "#F58CB8", "#F58CB8", "#F58CB8"], 4, angle=-20)
    add("Watermelon", "#F58CB8", d + motif(None, '<ellipse rx="1.2" ry="2" fill="#1F2428"/>', 9)[0],
        ov + '<rect x="-60" y="-60" width="120" height="120" fill="url(#p%d)"/>' % _n[0])
    add("Bumblebee", "#FFC857", *stripes(["#1F2428", "#FFC857"], 6))
    d, g = gradient([(0, "#FFC857"), (0.5, "#F47C48"), (1, "#C0392B")])
    add("Lava", g, d, motif(None, '<circle r="1.6" fill="#FFE08A"/>', 11)[1].replace("url(#", "url(#") if False else "",
        fringe="#7A1F12")
    items[-1] = ("Lava", g, d + motif(None, '<circle r="1.5" fill="#FFE08A" opacity="0.9"/>', 11)[0],
                 '<rect x="-60" y="-60" width="120" height="120" fill="url(#p%d)"/>' % _n[0], {})
    add("Ocean Waves", "#2E77A8", *motif("#2E77A8", '<path d="M -6 0 Q -3 -3 0 0 T 6 0" fill="none" '
                                          'stroke="#CFE8F7" stroke-width="1.8" stroke-linecap="round"/>', 10))
    # 41-50 the rare ones
    d, g = gradient([(0, "#E5484D"), (0.2, "#F47C48"), (0.36, "#FFC857"), (0.52, "#4CAF6A"),
                     (0.7, "#3B8BC2"), (0.86, "#6A3FB0"), (1, "#9B6BDB")], x1=-30, y1=-40, x2=30, y2=55)
    add("Rainbow", g, d, "")
    d, g = gradient([(0, "#FFF1B8"), (0.3, "#FFC857"), (0.55, "#F2A541"), (0.75, "#FFD97A"), (1, "#C98522")],
                    x1=-35, y1=-35, x2=35, y2=55)
    add("Solid Gold", g, d + motif(None, star(2.6, "#FFFFFF"), 22)[0],
        '<rect x="-60" y="-60" width="120" height="120" fill="url(#p%d)" opacity="0.9"/>' % _n[0],
        fringe="#8A5A12", shine=0.6)
    d, g = gradient([(0, "#1B2A5A"), (0.35, "#1FA79A"), (0.6, "#7CF2B5"), (0.85, "#9B6BDB"), (1, "#3A1F6E")],
                    x1=-40, y1=-20, x2=40, y2=40)
    add("Aurora", g, d + stripes(["#FFFFFF", "none", "none", "none", "none"], 1.5, angle=70)[0],
        '<rect x="-60" y="-60" width="120" height="120" fill="url(#p%d)" opacity="0.35"/>' % _n[0])
    d, g = gradient([(0, "#2A1458"), (0.5, "#4B2A8A"), (1, "#120A2E")], x1=-30, y1=-40, x2=30, y2=55)
    gal = (star(2.8, "#FFFFFF") + '<circle cx="6" cy="5" r="0.9" fill="#FFFFFF"/>'
           '<circle cx="-5" cy="6" r="0.7" fill="#CFE8F7"/><circle cx="5" cy="-6" r="1.4" fill="#F58CB8" opacity="0.7"/>')
    add("Galaxy", g, d + motif(None, gal, 18)[0],
        '<ellipse cx="-6" cy="-4" rx="34" ry="10" fill="#9B6BDB" opacity="0.35" transform="rotate(-30)"/>'
        '<rect x="-60" y="-60" width="120" height="120" fill="url(#p%d)"/>' % _n[0], fringe="#120A2E")
    d, g = gradient([(0, "#FFE08A"), (0.35, "#F47C48"), (0.7, "#E5484D"), (1, "#6A3FB0")])
    add("Sunset", g, d, "")
    d, g = gradient([(0, "#FFFFFF"), (0.5, "#9ED0EC"), (1, "#4FA3CE")], x1=-30, y1=-40, x2=30, y2=55)
    add("Glacier", g, d + motif(None, flake(4, "#FFFFFF", 1.2) + '<circle r="1" fill="#FFFFFF"/>', 16)[0],
        '<rect x="-60" y="-60" width="120" height="120" fill="url(#p%d)"/>' % _n[0], fringe="#2E77A8", shine=0.7)
    d, g = gradient([(0, "#FFE08A"), (0.5, "#F2A541"), (1, "#E5484D")], x1=0, y1=55, x2=0, y2=-40)
    flame = ('<path d="M 0 6 C -5 6 -6 1 -3 -3 C -2 0 -1 0 -1 -2 C -1 -5 1 -7 2 -8 C 2 -4 6 -2 5 2 C 5 5 3 6 0 6 Z" '
             'fill="#E5484D"/><path d="M 0 5 C -2 5 -3 2 -1 0 C 0 2 1 1 1 -1 C 3 1 3 5 0 5 Z" fill="#FFE08A"/>')
    add("Wildfire", g, d + motif(None, flame, 13)[0],
        '<rect x="-60" y="-60" width="120" height="120" fill="url(#p%d)"/>' % _n[0], fringe="#7A1F12")
    facet = ('<polygon points="0,-6 6,0 0,6 -6,0" fill="#FFFFFF" opacity="0.55"/>'
             '<polygon points="0,-6 6,0 0,0" fill="#9ED0EC" opacity="0.8"/>' + star(2, "#FFFFFF"))
    d, g = gradient([(0, "#E9FBFF"), (0.5, "#9ED0EC"), (1, "#C9B8F5")], x1=-30, y1=-40, x2=30, y2=55)
    add("Diamond", g, d + motif(None, facet, 12)[0],
        '<rect x="-60" y="-60" width="120" height="120" fill="url(#p%d)"/>' % _n[0], fringe="#6DBEE5", shine=0.8)
    ermine = '<path d="M 0 -2 L 1.4 2 L 0 1.2 L -1.4 2 Z" fill="#1F2428"/>'
    d, g = gradient([(0, "#7E4CC9"), (1, "#3A1F6E")])
    add("Royal Velvet", g, d + motif(None, ermine, 9)[0] + band_stripes("none", "#FFC857", 3, 14, angle=-20)[0],
        '<rect x="-60" y="-60" width="120" height="120" fill="url(#p%d)" opacity="0.0"/>'
        '<rect x="-60" y="-60" width="120" height="120" fill="url(#p%d)"/>' % (_n[0] - 1, _n[0])
        + '<circle cx="0" cy="-6" r="30" fill="none" stroke="#FFFFFF" stroke-width="7"/>'
        '<circle cx="0" cy="-6" r="30" fill="url(#p%d)"/>' % (_n[0] - 1), fringe="#FFC857")
    d, g = gradient([(0, "#F58CB8"), (0.25, "#FFC857"), (0.5, "#7CF2B5"), (0.75, "#6DBEE5"), (1, "#C9B8F5")],
                    x1=-40, y1=-10, x2=40, y2=30)
    add("Prism Legend", g, d + motif(None, star(3.2, "#FFFFFF") + '<circle cx="5" cy="5" r="1" fill="#FFFFFF"/>', 15)[0]
        + gradient([(0, "#FFFFFF"), (0.5, "#FFFFFF"), (1, "#FFFFFF")], gid="sheen")[0],
        '<path d="M -40 -10 L -10 -40 L 0 -40 L -40 0 Z M -20 30 L 30 -20 L 34 -14 L -14 34 Z" fill="#FFFFFF" opacity="0.35"/>'
        '<rect x="-60" y="-60" width="120" height="120" fill="url(#p%d)"/>' % (_n[0] - 1), fringe="#9B6BDB", shine=0.7)
    return items


def main():
    os.makedirs(os.path.join(ART, "scarves"), exist_ok=True)
    plain = scarf_svg("Player scarf in greys, for tinting: the shape every shop scarf shares.", "#FFFFFF",
                      overlay='<path d="M -40 10 L 40 10 L 40 60 L -40 60 Z" fill="#E3E8EC"/>', fringe="#BFC3C7")
    with open(os.path.join(ART, "player_scarf.svg"), "w") as f:
        f.write(plain)
    items = catalogue()
    if len(items) != 50:
        sys.exit("expected 50 scarves, made %d" % len(items))
    for n, (title, base, defs, overlay, kw) in enumerate(items, 1):
        svg = scarf_svg('Shop scarf %02d "%s"; worn by the player in place of player_scarf.' % (n, title),
                        base, defs, overlay, **kw)
        with open(os.path.join(ART, "scarves", "scarf_%02d.svg" % n), "w") as f:
            f.write(svg)
    print("wrote player_scarf.svg and %d scarves" % len(items))


if __name__ == "__main__":
    main()
