"""The narrator (a friendly survivor), the speech bubble and the pointing hand."""
from svgkit import *


def narrator():
    d = Doc(420, 520)
    skin = "#f0b890"
    o = []
    # jacket and shoulders
    o.append(path("M30,520 Q30,380 120,350 L300,350 Q390,380 390,520 Z", fill=d.lin([(0, "#6a8a4a"), (1, "#3e5a2e")]), sw=7))
    o.append(path("M170,352 L210,440 L250,352 Z", fill="#e8d6b0", sw=5))                       # shirt collar
    o.append(path("M150,350 L200,440 L160,520 M270,350 L220,440 L260,520", stroke=OUT, sw=5))
    o.append(rect(280, 420, 56, 44, 6, fill="#4e6a3a", sw=4.5))                                    # pocket
    o.append(rect(70, 400, 60, 30, 6, fill="#c0392b", sw=4))                                       # patch
    o.append(path("M84,415 h32 M100,404 v22", stroke="#ffffff", sw=6))
    o.append(path("M110,360 Q150,470 130,520", stroke="#2e3a22", sw=6, op=0.6))                  # strap
    # neck and head
    o.append(rect(170, 290, 80, 80, 20, fill=d.lin([(0, skin), (1, shade(skin, -0.25))]), sw=6))
    o.append(ellipse(210, 220, 108, 118, fill=d.lin([(0, shade(skin, 0.2)), (1, shade(skin, -0.2))], 0, 0, 1, 1), sw=7))
    o.append(ellipse(104, 230, 18, 26, fill=skin, sw=5))
    o.append(ellipse(316, 230, 18, 26, fill=skin, sw=5))
    # beard and smile
    o.append(path("M112,240 Q120,340 210,344 Q300,340 308,240 Q290,286 210,290 Q130,286 112,240 Z", fill=d.lin([(0, "#9a5a2e"), (1, "#6a3a1a")]), sw=6))
    o.append(path("M160,262 Q210,250 260,262 Q240,274 210,270 Q180,274 160,262 Z", fill="#7a4422", sw=4))   # moustache
    o.append(path("M180,286 Q210,306 240,286", fill="#ffffff", sw=4.5))
    # eyes, brows, nose, cheeks
    for ex in (168, 252):
        o.append(ellipse(ex, 212, 16, 19, fill="#ffffff", sw=4.5))
        o.append(circle(ex + 3, 214, 9, fill="#4a3a2a", stroke=None, sw=0))
        o.append(circle(ex + 6, 209, 3.5, fill="#ffffff", stroke=None, sw=0))
    o.append(path("M142,180 Q166,166 190,178 M230,178 Q254,166 278,180", stroke="#6a3a1a", sw=9))
    o.append(path("M206,222 Q194,252 214,254", fill="none", stroke=shade(skin, -0.4), sw=5))
    o.append(ellipse(140, 252, 16, 9, fill="#ff8a8a", stroke=None, sw=0, op=0.5))
    o.append(ellipse(280, 252, 16, 9, fill="#ff8a8a", stroke=None, sw=0, op=0.5))
    # cap with goggles
    o.append(path("M100,170 Q104,82 210,80 Q316,82 320,170 Z", fill=d.lin([(0, "#e0704a"), (1, "#a0402a")]), sw=7))
    o.append(path("M300,164 Q370,160 384,180 Q340,186 300,180 Z", fill="#a0402a", sw=6))
    o.append(rect(96, 150, 228, 24, 10, fill="#3a3a44", sw=5))
    for gx in (160, 260):
        o.append(circle(gx, 150, 30, fill="#9aa2b4", sw=6))
        o.append(circle(gx, 150, 20, fill=d.lin([(0, "#cff4ff"), (1, "#5aa8d8")]), sw=4))
        o.append(path("M%g,142 l10,-10" % (gx - 10), stroke="#ffffff", sw=4, op=0.8))
    o.append(path("M140,100 Q200,84 250,92", stroke="#ffffff", sw=6, op=0.35))
    d.add(group(o))
    return d.svg()


def speech_bubble():
    d = Doc(660, 320)
    # The tail points down to the right, where the narrator stands.
    body = "M40,20 H620 Q650,20 650,50 V230 Q650,260 620,260 H550 L570,312 L490,260 H40 Q10,260 10,230 V50 Q10,20 40,20 Z"
    d.add(path(body, fill="#1a0a2a", stroke=None, sw=0, op=0.3, extra='transform="translate(6,8)"'))
    d.add(path(body, fill=d.lin([(0, "#ffffff"), (1, "#efe6f6")]), sw=7))
    d.add(path("M44,40 H600", stroke="#ffffff", sw=6, op=0.9))
    return d.svg()


def hand():
    """A gloved hand pointing up-left; the pivot is the fingertip."""
    d = Doc(184, 214)
    g = d.lin([(0, "#ffffff"), (1, "#d8d0e8")], 0, 0, 1, 1)
    o = []
    o.append(path("M60,186 L52,150 Q30,130 40,104 L60,104 Z", fill="#4a7ad8", sw=6))              # sleeve cuff
    o.append(path("M50,150 Q28,120 42,98 L58,88 L40,34 Q34,14 52,10 Q68,8 74,26 L92,80 Q110,72 122,84 Q138,80 146,96 Q160,98 158,118 L150,150 Q140,170 110,172 L70,172 Q56,168 50,150 Z",
                  fill=g, sw=6))
    o.append(path("M92,80 L100,110 M122,84 L126,110 M146,96 L146,116", stroke=OUT, sw=4.5))
    o.append(path("M48,28 L62,70", stroke="#ffffff", sw=5, op=0.9))
    o.append(rect(46, 160, 110, 22, 8, fill="#4a7ad8", sw=5, extra='transform="rotate(-8 100 170)"'))
    d.add(group(o))
    return d.svg()


def highlight():
    """The frame around the control a step is about: a glowing gold outline, open inside."""
    d = Doc(400, 240)
    d.add(rect(14, 14, 372, 212, 34, fill="none", stroke="#fff2a0", sw=26, op=0.35))
    d.add(rect(14, 14, 372, 212, 34, fill="none", stroke="#ffd23a", sw=12))
    d.add(rect(14, 14, 372, 212, 34, fill="none", stroke=OUT, sw=3, op=0.6))
    return d.svg()


def generate(write, write_json):
    write("tutorial", "narrator", narrator(), pivot=(0.5, 1.0))
    write("tutorial", "speech_bubble", speech_bubble())
    write("tutorial", "hand", hand(), pivot=(50 / 184, 10 / 214))
    write("tutorial", "highlight", highlight())
