#!/usr/bin/env python3
"""Writes the package sources of the shell side of the game:

  packages/AppShell.pkg           the shell's own library: the 15-frame document
                                  timeline and every clip placed on it, the sounds
  packages/Harlune_CUI.pkg        the common UI package: in-level panels, play HUD
  packages/<NAME>_panel.pkg       the seven panel packages

The art is drawn with shapes and text so the repository needs no pictures. The
words are data: packages/texts/<NAME>.json, one table a package, a row a key and
a column a language; the sources name the keys and vpack fits each language's
text to its box with the game's text engine. Edit this file and run
`python3 tools/shell_packages.py`; the .pkg files are its output (a test fails
when a committed one is stale).
"""

import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Frame labels of every localised clip, in the game's language order.
LANGS = ["english", "arabic", "french", "german", "greek", "italian", "polish", "portuguese", "russian", "turkish",
         "chineses", "chineseT", "danish", "japanese", "korean", "malay", "spanish", "swedish", "vietnamese", "dutch",
         "czech", "Hindi", "indonesia", "thai", "hungarian"]
ENDONYMS = ["English", "العربية", "Français", "Deutsch", "Ελληνικά", "Italiano", "Polski", "Português", "Русский",
            "Türkçe", "简体中文", "繁體中文", "Dansk", "日本語", "한국어", "Bahasa Melayu", "Español", "Svenska",
            "Tiếng Việt", "Nederlands", "Čeština", "हिन्दी", "Bahasa Indonesia", "ไทย", "Magyar"]

W, H = 1220, 868
GAME_NAME = "Vellamora"

# Palette
NIGHT = "141a33"
DUSK = "1f2850"
PANEL = "2b3566"
PANEL_DARK = "232b55"
GOLD = "e0b654"
COIN = "f2c230"
COIN_EDGE = "b8860b"
GREEN = "2e9e5b"
BLUE = "3567b5"
RED = "b8433a"
ORANGE = "d9822b"
GREY = "5b6079"
WHITE = "ffffff"
DIM = "c8cbe0"
SHADE = "000000a8"


def q(s):
    """A text in quotes; "$name" stays bare, the value of a symbol's parameter."""
    if re.fullmatch(r"\$[a-z_]+", s):
        return s
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def table_words(pkg_name, key):
    """The 25 texts of a key in a package's text table, in LANGS order."""
    with open(os.path.join(ROOT, "packages", "texts", pkg_name + ".json"), encoding="utf-8") as f:
        row = json.load(f)["texts"][key]
    return [row[lang] for lang in LANGS]


def style(size=24, color=WHITE, align="center", bold=False, nowrap=False):
    s = f"size {size} color {color} align {align}"
    if bold:
        s += " bold"
    if nowrap:
        s += " nowrap"
    return s


def on(span):
    return f" on {span}" if span else ""


def num(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s else "0"
    return str(v)


# ------------------------------------------------------------------ drawings
# Each returns one statement; `span` (frames) only inside a symbol's timeline.

def rect(x, y, w, h, fill=None, line=None, width=None, span=None):
    s = f"rect {num(x)} {num(y)} {num(w)} {num(h)}"
    if fill:
        s += f" fill {fill}"
    if line:
        s += f" line {line} width {width or 2}"
    return s + on(span)


def rrect(x, y, w, h, fill=None, r=14, line=None, width=None, span=None):
    s = f"roundrect {num(x)} {num(y)} {num(w)} {num(h)} radius {num(r)}"
    if fill:
        s += f" fill {fill}"
    if line:
        s += f" line {line} width {width or 2}"
    return s + on(span)


def ellipse(x, y, w, h, fill=None, line=None, width=None, span=None):
    s = f"ellipse {num(x)} {num(y)} {num(w)} {num(h)}"
    if fill:
        s += f" fill {fill}"
    if line:
        s += f" line {line} width {width or 2}"
    return s + on(span)


def text(x, y, w, h, s, span=None, flags="", **st):
    return f"text {num(x)} {num(y)} {num(w)} {num(h)} {q(s)} {style(**st)}{flags}" + on(span)


def ctext(x, y, w, h, s, span=None, size=24, **st):
    """Text fitted to its box and centred in its height, as the text engine sets it."""
    return text(x, y, w, h, s, span=span, size=size, flags=" fit middle", **st)


def coin_icon(x, y, d=36, span=None):
    return [ellipse(x, y, d, d, fill=COIN, line=COIN_EDGE, width=3, span=span),
            ellipse(x + d * 0.25, y + d * 0.25, d * 0.5, d * 0.5, line=COIN_EDGE, width=2, span=span)]


def star_mark(x, y, d, fill=COIN, span=None):
    """A star medal: the fonts carry no star sign, so it is drawn."""
    return [ellipse(x, y, d, d, fill=fill, line="fff3c4", width=3, span=span),
            ellipse(x + d * 0.3, y + d * 0.3, d * 0.4, d * 0.4, fill="fff3c4", span=span)]


def close_x(d=56, fill=RED):
    """An icon-only close button (no words, so it never needs a language)."""
    return [ellipse(0, 0, d, d, fill=fill, line=WHITE, width=3),
            ctext(0, 0, d, d * 0.96, "×", size=int(d * 0.62), bold=True)]


def panel_box(x, y, w, h, shade=True):
    out = []
    if shade:
        out.append(rect(0, 0, W, H, fill=SHADE))
    out.append(rrect(x + 6, y + 8, w, h, fill="00000060", r=26))
    out.append(rrect(x, y, w, h, fill=PANEL, r=26, line=GOLD, width=4))
    return out


# ------------------------------------------------------------------ symbols

class Sym:
    def __init__(self, linkage, cls=None, frames=None, autoplay=False, note=None, pkg=None):
        self.linkage = linkage
        self.pkg = pkg
        self.note = note
        self.head = []
        if cls:
            self.head.append(f"class {cls}")
        if frames:
            self.head.append(f"frames {frames}")
        if autoplay:
            self.head.append("autoplay")
        self.body = []

    def param(self, name, default):
        """A value each placement may give ("child a7 symbol lv_button n "7""), "$name" in the body."""
        self.head.insert(0, f"param {name} {q(default)}")
        return self

    def add(self, *lines):
        for line in lines:
            if isinstance(line, (list, tuple)):
                self.add(*line)
            else:
                self.body.append(line)
        return self

    def label(self, frame, name):
        return self.add(f"label {frame} {q(name)}")

    def child(self, name, symbol=None, x=0, y=0, scale=None, hidden=False, span=None, draw=None, cls=None,
              loc=None, values=None):
        """A named child: a placed symbol, or a plain clip of its own drawings,
        or (with `loc`) a localised clip made of drawings and 25 texts."""
        s = f"child {name}"
        if symbol:
            s += f" symbol {symbol}"
        for k, v in (values or {}).items():
            s += f" {k} {q(str(v))}"
        s += f" at {num(x)} {num(y)}"
        if scale is not None:
            s += f" scale {num(scale)}"
        if hidden:
            s += " hidden"
        s += on(span)
        inner = []
        if cls:
            inner.append(f"class {cls}")
        for d in draw or []:
            inner.extend(d if isinstance(d, list) else [d])
        if loc is not None:
            inner.extend(loc.block(self.pkg))
        if inner:
            self.body.append(s + " {")
            self.body.extend("    " + line for line in inner)
            self.body.append("}")
        else:
            self.body.append(s)
        return self

    def field(self, name, x, y, w, h, value=None, hidden=False, span=None, **st):
        s = f"field {name} {num(x)} {num(y)} {num(w)} {num(h)}"
        if value is not None:
            s += " " + q(value)
        s += " " + style(**st)
        if hidden:
            s += " hidden"
        return self.add(s + on(span))

    def render(self):
        out = []
        if self.note:
            out.extend("# " + line for line in self.note.split("\n"))
        out.append(f"symbol {self.linkage} {{")
        out.extend("    " + line for line in self.head + self.body)
        out.append("}")
        return out


class Loc:
    """The words of a localised clip: a key of the package's text table, each
    language fitted to the box by vpack; `middle` centres its lines."""

    def __init__(self, x, y, w, h, key, fmt=None, middle=False, one_line=False, size=24, **st):
        self.box = (x, y, w, h)
        self.key = key
        self.fmt = fmt or {}
        self.middle = middle
        self.size = size
        self.st = st

    def block(self, pkg):
        pkg.keys.add(self.key)
        x, y, w, h = self.box
        s = f"localised {num(x)} {num(y)} {num(w)} {num(h)} {style(size=self.size, **self.st)} key {self.key}"
        for k, v in self.fmt.items():
            s += f" with {k} {q(str(v))}"
        return [s + " fit" + (" middle" if self.middle else "")]


def loc_block(x, y, w, h, key, **kw):
    return Loc(x, y, w, h, key, **kw)


class Pkg:
    def __init__(self, name, intro):
        self.name = name
        self.intro = intro
        self.items = []
        self.keys = set()

    def sym(self, *args, **kw):
        s = Sym(*args, pkg=self, **kw)
        self.items.append(s)
        return s

    def sym_before(self, other, linkage, **kw):
        """A symbol written just before `other` (the parts of a symbol read first)."""
        s = Sym(linkage, pkg=self, **kw)
        self.items.insert(self.items.index(other), s)
        return s

    def unique(self, linkage):
        taken = {it.linkage for it in self.items if isinstance(it, Sym)}
        name, k = linkage, 2
        while name in taken:
            name, k = f"{linkage}{k}", k + 1
        return name

    def sound(self, name, hz, ms, wave="sine", note=None):
        self.items.append((name, hz, ms, wave, note))

    def render(self):
        out = ["# Generated by tools/shell_packages.py; edit it (or packages/texts/) and run it again."]
        out.extend("# " + line for line in self.intro.split("\n"))
        out.append(f"package {self.name}")
        if self.keys:
            out.append(f'texts "texts/{self.name}.json"')
        for it in self.items:
            out.append("")
            if isinstance(it, Sym):
                out.extend(it.render())
            else:
                name, hz, ms, wave, note = it
                if note:
                    out.append("# " + note)
                out.append(f"sound {name} tone hz {num(hz)} ms {ms} wave {wave}")
        return "\n".join(out) + "\n"


# ------------------------------------------------------------------ helpers for children

def label(sym, name, key, x, y, w, h, cls="LocalisedLabel", span=None, hidden=False, fmt=None, bg=None, middle=False,
          one_line=None, **st):
    """A localised text clip placed as a child; `middle` centres its lines
    (kept on one line unless one_line is False)."""
    sym.child(name, x=x, y=y, span=span, hidden=hidden, cls=cls, draw=bg,
              loc=loc_block(0, 0, w, h, key, fmt=fmt, middle=middle,
                            one_line=middle if one_line is None else one_line, **st))


def loc_button(sym, name, key, x, y, w, h, fill=BLUE, cls="LocalisedLabel", size=28, span=None, hidden=False,
               fmt=None, icon=None):
    """A button that is itself a localised clip: a rounded plate and its words."""
    draw = [rrect(0, 4, w, h, fill="00000055", r=h / 3), rrect(0, 0, w, h, fill=fill, r=h / 3, line=WHITE, width=2)]
    tx = 0
    if icon:
        draw.extend(icon)
        tx = h * 0.7
    sym.child(name, x=x, y=y, span=span, hidden=hidden, cls=cls, draw=draw,
              loc=loc_block(tx + 8, 2, w - tx - 16, h - 4, key, fmt=fmt, size=size, bold=True, middle=True,
                            one_line=True))


def round_button(sym, name, x, y, d, glyph, fill=BLUE, size=None, span=None, hidden=False):
    sym.child(name, x=x, y=y, span=span, hidden=hidden,
              draw=[ellipse(0, 3, d, d, fill="00000055"), ellipse(0, 0, d, d, fill=fill, line=WHITE, width=3),
                    ctext(0, 0, d, d, glyph, size=size or int(d * 0.5), bold=True)])


def close_button(sym, name, x, y, d=56, span=None):
    sym.child(name, x=x, y=y, span=span, draw=close_x(d))


def link_icons(d):
    """The five contact and social icons, drawn from shapes."""
    return {
        "mailqel": [ellipse(0, 0, d, d, fill="c0392b", line=WHITE, width=3),
                    rect(d * 0.22, d * 0.32, d * 0.56, d * 0.38, fill=WHITE),
                    rect(d * 0.22, d * 0.32, d * 0.56, d * 0.12, fill="e8e8e8", line="c0392b", width=1)],
        "fbqel": [ellipse(0, 0, d, d, fill="3b5998", line=WHITE, width=3),
                  ctext(0, d * 0.08, d, d * 0.84, "f", size=int(d * 0.62), bold=True)],
        "instaqel": [ellipse(0, 0, d, d, fill="c13584", line=WHITE, width=3),
                     rrect(d * 0.24, d * 0.24, d * 0.52, d * 0.52, r=d * 0.14, line=WHITE, width=3),
                     ellipse(d * 0.38, d * 0.38, d * 0.24, d * 0.24, line=WHITE, width=3)],
        "tweetqel": [ellipse(0, 0, d, d, fill="1da1f2", line=WHITE, width=3),
                     ctext(0, d * 0.1, d, d * 0.8, "#", size=int(d * 0.52), bold=True)],
        "watsappqel": [ellipse(0, 0, d, d, fill="25d366", line=WHITE, width=3),
                       ellipse(d * 0.22, d * 0.24, d * 0.56, d * 0.46, fill=WHITE),
                       ctext(d * 0.22, d * 0.22, d * 0.56, d * 0.4, "...", size=int(d * 0.26), color="25d366",
                            bold=True)],
    }


LINK_ORDER = ["mailqel", "fbqel", "instaqel", "tweetqel", "watsappqel"]


def link_row(sym, x, y, d=64, gap=22, span=None):
    icons = link_icons(d)
    for i, name in enumerate(LINK_ORDER):
        sym.child(name, x=x + i * (d + gap), y=y, span=span, draw=icons[name])


def toggle_symbol(pkg, linkage):
    """A switch: frame 1 on (green, knob right), frame 2 off (grey, knob left)."""
    s = pkg.sym(linkage, frames=2)
    s.add(rrect(0, 0, 120, 56, fill=GREEN, r=28, line=WHITE, span=1),
          ellipse(66, 4, 48, 48, fill=WHITE, span=1),
          rrect(0, 0, 120, 56, fill=GREY, r=28, line=WHITE, span=2),
          ellipse(6, 4, 48, 48, fill=DIM, span=2))
    return s


def write(pkg, folder):
    path = os.path.join(folder, pkg.name + ".pkg")
    with open(path, "w", encoding="utf-8") as f:
        f.write(pkg.render())
    return path


# ================================================================== AppShell

def shell_labels():
    """The shell's frame labels by frame number, from the C++ frame table."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(root, "shell", "shell_frames.h"), encoding="utf-8") as f:
        rows = re.findall(r'\{k\w+, "([^"]*)", \d+\}', f.read())
    return {n: label for n, label in enumerate(rows, start=1) if label}


SHELL_LABELS = shell_labels()

STARS = [(80, 60, 4), (190, 140, 3), (320, 50, 5), (450, 120, 3), (560, 40, 4), (700, 95, 3), (820, 30, 5),
         (930, 130, 3), (1050, 70, 4), (1150, 160, 3), (130, 250, 3), (1100, 260, 4), (260, 330, 2), (990, 320, 2)]


def starfield(span):
    return [ellipse(x, y, d, d, fill="ffffffcc", span=span) for x, y, d in STARS]


def shell_backgrounds(doc):
    # 1-8: the loading look; 9 on: one backdrop per screen.
    doc.add(rect(0, 0, W, H, fill=NIGHT, span="1-8"), rect(0, 560, W, 308, fill=DUSK, span="1-8"),
            starfield("1-8"),
            ctext(110, 300, 1000, 140, GAME_NAME, span="2-8", size=104, color=GOLD, bold=True, nowrap=True))
    # Title: a night sky with a moon over the house.
    doc.add(rect(0, 0, W, H, fill=NIGHT, span=9), starfield(9),
            ellipse(930, 60, 170, 170, fill="f4e7b8", span=9), ellipse(975, 50, 150, 150, fill=NIGHT, span=9),
            rect(0, 690, W, 178, fill="10142a", span=9),
            rect(120, 520, 300, 170, fill="1a2040", span=9), rect(170, 440, 90, 80, fill="1a2040", span=9),
            rect(800, 470, 320, 220, fill="1a2040", span=9), rect(860, 400, 70, 70, fill="1a2040", span=9),
            rect(160, 560, 40, 50, fill="f2c23088", span=9), rect(300, 580, 40, 50, fill="f2c23088", span=9),
            rect(850, 520, 40, 50, fill="f2c23088", span=9), rect(1000, 560, 40, 50, fill="f2c23088", span=9))
    doc.add(rect(0, 0, W, H, fill=DUSK, span=10), rect(0, 640, W, 228, fill="18203f", span=10), starfield(10))
    doc.add(rect(0, 0, W, H, fill=NIGHT, span=11))
    doc.add(rect(0, 0, W, H, fill=DUSK, span="12-13"), starfield("12-13"))
    doc.add(rect(0, 0, W, H, fill=DUSK, span=14), rect(0, 0, W, 110, fill=PANEL_DARK, span=14))
    doc.add(rect(0, 0, W, H, fill=NIGHT, span=15), starfield(15))


def intro_clip(p):
    # The name grows out of a golden emblem, then holds; the class stops it on
    # frame 1 and hands over to the start-up stages at frame 40.
    s = p.sym("sh_QEL", cls="IntroClip", frames=40, note="The intro QEL: placed on the shell's first frame.")
    s.add(rect(0, 0, W, H, fill=NIGHT))
    for f in range(1, 41):
        k = min(f, 30) / 30.0
        d = 60 + 300 * k
        s.add(ellipse(610 - d / 2, 380 - d / 2, d, d, fill=PANEL, line=GOLD, width=3, span=f))
        size = int(18 + 78 * k)
        s.add(ctext(60, 380 - size * 0.75, 1100, size * 1.5, GAME_NAME, span=f, size=size, color=GOLD, bold=True,
                   nowrap=True))
    s.add(ellipse(600, 560, 20, 20, fill=GOLD, span="31-40"), ellipse(560, 560, 20, 20, fill="e0b65488", span="33-40"),
          ellipse(640, 560, 20, 20, fill="e0b65488", span="35-40"))
    return s


def main_title(p):
    # Sparkles that twinkle around the name while start-up runs; it loops.
    s = p.sym("sh_MainTitle", frames=40, note="MainTitle: the start-up title animation.")
    spots = [(150, 290), (1040, 300), (260, 440), (930, 450), (610, 250), (400, 270), (820, 265), (480, 525)]
    for f in range(1, 41):
        for i, (x, y) in enumerate(spots):
            phase = (f + i * 5) % 40
            d = 4 + (phase if phase < 20 else 40 - phase) * 0.9
            s.add(ellipse(x - d / 2, y - d / 2, d, d, fill="fff3c4", span=f))
    label(s, "tagline", "tagline", 210, 450, 800, 60, size=34, color=DIM)
    return s


def info_popup(p, linkage, cls, key, frames=2, key2=None, key3=None, close="btnClose", w=640, h=300):
    """A self-closing pop-up: its words on frame 1 (and 2, 3), an icon-only
    close button kept on every frame so the wiring made at creation stays."""
    s = p.sym(linkage, cls=cls, frames=frames)
    x, y = (W - w) / 2, (H - h) / 2
    s.add(panel_box(x, y, w, h))
    for f, k in enumerate((key, key2, key3), start=1):
        if k:
            label(s, "txt", k, x + 40, y + 40, w - 80, h - 80, span=f, size=32, middle=True, one_line=False)
    close_button(s, close, x + w - 40, y - 16, span=f"1-{frames}")
    return s


def shell_popups(p):
    # Pause pop-up, shown while the game is in the background.
    s = p.sym("sh_popupMc")
    s.add(panel_box(360, 250, 500, 340))
    label(s, "title", "paused", 390, 290, 440, 70, size=40, bold=True, color=GOLD)
    loc_button(s, "continu", "continue", 460, 450, 300, 86, fill=GREEN, size=32)

    s = p.sym("sh_askpanel", frames=2, note="askpanel: the question before a link opens outside the game.")
    s.add(panel_box(310, 250, 600, 340))
    label(s, "txt1", "ask_link", 350, 290, 520, 130, size=32)
    loc_button(s, "yes", "yes", 370, 460, 220, 84, fill=GREEN, size=32)
    loc_button(s, "no", "no", 630, 460, 220, 84, fill=RED, size=32)

    s = p.sym("sh_achieveMsg1", frames=2,
              note="achieveMsg1: the achievement message; a language change sends it to frame 2, whose\n"
                   "own labels are made anew in the new language.")
    s.add(rect(0, 0, W, H, fill="00000070"), rrect(310, 200, 600, 380, fill=PANEL, r=26, line=GOLD, width=4),
          ellipse(560, 160, 100, 100, fill=COIN, line=WHITE, width=4), star_mark(580, 180, 60))
    for f in (1, 2):
        label(s, "txt", "ach_unlocked", 340, 280, 540, 70, span=f, size=36, bold=True, color=GOLD)
        loc_button(s, "claimbtn", "claim", 460, 470, 300, 80, fill=GREEN, span=f)
    # What was achieved: the achievements screen's own words, put in by the game.
    s.child("goal", x=348, y=344, scale=1.9, span="1-2")
    s.field("msgtxt", 340, 428, 540, 40, "", span="1-2", size=28, color=COIN, bold=True)
    close_button(s, "closeBtn", 880, 180, span="1-2")

    s = p.sym("sh_rewardPanel", note="rewardPanel: the update reward (5 coins).")
    s.add(panel_box(310, 220, 600, 400))
    for i in range(5):
        s.add(coin_icon(445 + i * 70, 260, 50))
    label(s, "rwd_txt", "update_reward", 350, 330, 520, 130, size=30)
    loc_button(s, "claim", "claim", 460, 500, 300, 84, fill=GREEN, size=32)

    s = p.sym("sh_updatePopup", cls="InfoPopupQuiet",
              note="updatePopup: the update notice; its button opens the game's store page.")
    s.add(panel_box(310, 250, 600, 340))
    label(s, "txt", "update_txt", 350, 290, 520, 130, size=32)
    loc_button(s, "update", "update_btn", 460, 460, 300, 84, fill=GREEN, size=32)
    close_button(s, "btnClose", 870, 234)

    info_popup(p, "sh_internetPopup", "InfoPopupReturning", "no_internet")
    info_popup(p, "sh_mcGiftNotFound", "InfoPopupReturning", "gift_not_ready")
    # Frame 3: no game services on this device at all.
    info_popup(p, "sh_loginpopup", "InfoPopupQuiet", "signin_cloud", frames=3, key2="signin_board",
               key3="games_missing")
    info_popup(p, "sh_cloudNotice", "InfoPopupQuiet", "cloud_unreadable", frames=1, h=340)

    s = p.sym("sh_Starpopup", cls="InfoPopupClick", note="Starpopup: the star box.")
    s.add(panel_box(340, 220, 540, 420))
    label(s, "title", "star_box", 370, 250, 480, 60, size=38, bold=True, color=GOLD)
    for i in range(5):
        s.add(star_mark(405 + i * 85, 330, 64))
    label(s, "txt", "star_txt", 380, 430, 460, 150, size=28)
    close_button(s, "closeBtn5", 850, 200)

    s = p.sym("sh_RS_POP", cls="InfoPopupClick", note="RS_POP: the short notice after a sign-in or sign-out.")
    s.add(rrect(410, 60, 400, 110, fill=GREEN, r=30, line=WHITE, width=3))
    label(s, "txt", "done", 430, 75, 300, 80, size=34, bold=True, middle=True)
    close_button(s, "closeBtn5", 740, 85, d=56)

    s = p.sym("sh_cloud_alert", frames=2)
    s.add(rrect(310, 40, 600, 100, fill=BLUE, r=24, line=WHITE, width=3, span=2))
    label(s, "txt", "cloud_found", 330, 50, 560, 80, span=2, size=28)
    s = p.sym("sh_SYNC_POP", frames=2,
              note="SYNC_POP: the cloud or local choice; frame 1 is idle and shows only its alert.")
    s.child("cloud_alert", symbol="sh_cloud_alert", span="1-2")
    s.add(rect(0, 0, W, H, fill=SHADE, span=2), rrect(316, 208, 600, 440, fill="00000060", r=26, span=2),
          rrect(310, 200, 600, 440, fill=PANEL, r=26, line=GOLD, width=4, span=2))
    label(s, "txt", "cloud_choose", 340, 222, 540, 100, span=2, size=32)
    # Each side's levels completed and coins, above its button.
    label(s, "levels", "levels_done", 340, 330, 540, 40, span=2, size=24, color=DIM, middle=True)
    for side, x in (("cloud", 350), ("local", 630)):
        s.field(side + "Levels", x, 372, 240, 44, "0", span=2, size=34, bold=True, nowrap=True)
        s.add(coin_icon(x + 56, 428, 36, span=2))
        s.field(side + "Coins", x + 100, 424, 120, 44, "0", span=2, size=30, bold=True, align="left", nowrap=True)
    loc_button(s, "cloudBtn", "cloud", 350, 510, 240, 84, fill=BLUE, span=2)
    loc_button(s, "localBtn", "this_device", 630, 510, 240, 84, fill=GREEN, span=2, size=26)

    s = p.sym("sh_saveNotice", cls="InfoPopupQuiet", frames=4,
              note="saveNotice: progress cannot be saved, and why; a frame a cause (full, read-only,\n"
                   "unreadable, failed). A banner the game plays on under.")
    s.add(rrect(200, 18, 820, 116, fill=RED, r=24, line=WHITE, width=3, span="1-4"))
    for f, key in enumerate(("save_full", "save_readonly", "save_unreadable", "save_failed"), start=1):
        label(s, "txt", key, 224, 26, 720, 100, span=f, size=26, bold=True, middle=True, one_line=False)
    close_button(s, "btnClose", 958, 48, span="1-4")

    s = p.sym("sh_save_ind", frames=13, note="mc of saveMc: frame 1 idle, 2-13 the turning save mark.")
    for f in range(2, 14):
        for i in range(8):
            a = (i / 8.0) * 2 * math.pi
            x = 1150 + 26 * math.cos(a)
            y = 60 + 26 * math.sin(a)
            lit = (i - f) % 8 == 0
            s.add(ellipse(x - 6, y - 6, 12, 12, fill=WHITE if lit else "ffffff55", span=f))
    label(s, "txt", "saving", 960, 100, 240, 40, span="2-13", size=22, align="right")
    s = p.sym("sh_saveMc")
    s.child("mc", symbol="sh_save_ind")


def shell_promo(p):
    s = p.sym("sh_newReleaseButton", note="newReleaseButton: the new-release button with its label txt1.")
    s.add(rrect(0, 4, 230, 60, fill="00000055", r=20), rrect(0, 0, 230, 60, fill=ORANGE, r=20, line=WHITE, width=2))
    label(s, "txt1", "new_release", 10, 0, 210, 60, size=26, bold=True, middle=True)
    s = p.sym("sh_PromoFrame")
    s.add(rrect(0, 0, 270, 200, r=18, line=GOLD, width=4))
    s = p.sym("sh_NewDummy", note="NewDummy: stands where the promotion shows until it is in.")
    s.add(rrect(0, 0, 250, 180, fill=PANEL_DARK, r=14), rrect(85, 40, 80, 100, fill=GREY, r=10),
          ctext(85, 40, 80, 100, "?", size=54, bold=True, color=DIM))


def shell_title_parts(p):
    s = p.sym("sh_bonus", note="bonus: the daily gift button on the title.")
    s.add(rrect(0, 0, 150, 130, fill=PANEL, r=22, line=GOLD, width=3),
          rect(35, 40, 80, 56, fill=RED), rect(30, 28, 90, 18, fill="d65a4f"), rect(68, 28, 14, 68, fill=COIN))
    label(s, "txt", "gift", 5, 96, 140, 32, size=22, bold=True, middle=True)

    s = p.sym("sh_GiftTimer", cls="CountdownDisplay", note="GiftTimer: hours, minutes, seconds to the next gift.")
    s.add(rrect(0, 0, 230, 90, fill=PANEL_DARK, r=18, line=GOLD, width=2),
          ctext(65, 44, 20, 40, ":", size=28, bold=True), ctext(135, 44, 20, 40, ":", size=28, bold=True))
    label(s, "title", "next_gift", 8, 4, 214, 36, size=20, color=DIM)
    s.field("Ttxt1", 15, 44, 55, 40, "00", size=28, bold=True, nowrap=True)
    s.field("Ttxt2", 85, 44, 55, 40, "00", size=28, bold=True, nowrap=True)
    s.field("Ttxt3", 155, 44, 55, 40, "00", size=28, bold=True, nowrap=True)

    s = p.sym("sh_stone", frames=2, note="One stone of the daily mini-game: \"a1\" closed, \"a2\" opened.")
    s.label(1, "a1").label(2, "a2")
    s.add(ellipse(0, 0, 130, 110, fill="7d8196", line=WHITE, width=3, span=1),
          ellipse(20, 15, 50, 30, fill="a5a9bd", span=1),
          ellipse(0, 0, 130, 110, fill="3d4260", line=GOLD, width=3, span=2))
    s.field("txt", 0, 30, 130, 50, "", span=2, size=36, color=COIN, bold=True)

    s = p.sym("sh_daily_confirm")
    s.add(rrect(0, 0, 500, 220, fill=PANEL_DARK, r=22, line=GOLD, width=3))
    label(s, "title", "daily_title", 20, 20, 460, 50, size=30, color=GOLD, bold=True)
    s.field("wintxt", 20, 75, 460, 50, "0", size=36, bold=True)
    loc_button(s, "collectbtn", "collect", 130, 135, 240, 70, fill=GREEN)

    s = p.sym("sh_daily_min", note="daily_min: the ten-stone mini-game panel.")
    s.add(panel_box(110, 90, 1000, 690))
    label(s, "title", "daily_title", 160, 110, 900, 60, size=40, bold=True, color=GOLD)
    label(s, "hint", "daily_hint", 160, 170, 900, 50, size=28, color=DIM)
    for i in range(10):
        s.child(f"stone{i + 1}", symbol="sh_stone", x=175 + (i % 5) * 180, y=250 + (i // 5) * 170)
    s.add(coin_icon(480, 612, 44))
    s.field("cointxt", 540, 608, 200, 52, "0", size=36, bold=True, align="left")
    s.child("confirm_mc", symbol="sh_daily_confirm", x=360, y=330, hidden=True)
    close_button(s, "closebtn", 1080, 70)


def loader_bar(p, linkage, fill):
    s = p.sym(linkage, frames=100)
    s.add(rrect(0, 0, 600, 40, fill=PANEL_DARK, r=20, line=WHITE, width=2))
    for f in range(1, 101):
        s.add(rrect(4, 4, max(8, 5.92 * f), 32, fill=fill, r=16, span=f))
    return s


def shell_level_page(p):
    loader_bar(p, "sh_LoaderBar", GREEN)
    loader_bar(p, "sh_LoaderBar1", BLUE)
    s = p.sym("sh_weak", note="weak: the weak-connection picture.")
    s.add(rect(0, 60, 24, 30, fill=DIM), rect(36, 40, 24, 50, fill=DIM), rect(72, 20, 24, 70, fill=GREY),
          rect(108, 0, 24, 90, fill=GREY), ellipse(96, 46, 54, 54, fill=RED, line=WHITE, width=3),
          ctext(96, 46, 54, 54, "!", size=34, bold=True))


def map_clip(p):
    s = p.sym("TGame1", frames=3,
              note="TGame1: the level map; frame 1 idle, frame 3 builds the map into levelmc.")
    s.child("levelmc", span="1-3")
    s.add(rrect(880, 20, 320, 64, fill="00000066", r=32, line=GOLD, width=2))
    s.child("cubebar", symbol="sh_cubebar", x=900, y=26, span="1-3")
    s.field("cointxt", 1000, 30, 120, 44, "0", span="1-3", size=30, bold=True, align="right", nowrap=True)
    s.child("coinT", x=1130, y=26, span="1-3",
            draw=coin_icon(0, 0, 52) + [ellipse(34, 32, 24, 24, fill=GREEN, line=WHITE, width=2),
                                        ctext(34, 32, 24, 24, "+", size=20, bold=True)])
    s = p.sym("sh_cubebar", note="cubebar: the chapter cubes held, in txt.")
    s.add(rect(0, 10, 30, 30, fill="8e6bd1", line=WHITE, width=2), rect(8, 2, 30, 30, fill="a98be6", line=WHITE,
                                                                         width=2))
    s.field("txt", 44, 4, 50, 44, "0", size=30, bold=True, align="left", nowrap=True)


def privacy_clip(p):
    s = p.sym("sh_privacy_ct")
    s.add(rrect(0, 4, 260, 64, fill="00000055", r=22), rrect(0, 0, 260, 64, fill=BLUE, r=22, line=WHITE))
    label(s, "txt", "contact_us", 10, 0, 240, 64, size=26, bold=True, middle=True)

    pages = p.sym("sh_privacy_pages", cls="LocalisedLabel", frames=25,
                  note="mc of privacy: on each language frame the two pages side by side, 800 apart.")
    p1, p2 = table_words(p.name, "privacy_p1"), table_words(p.name, "privacy_p2")
    p.keys.update({"privacy_p1", "privacy_p2"})
    for k, lang in enumerate(LANGS, start=1):
        pages.label(k, lang)
    for k in range(1, 26):
        pages.add(text(20, 0, 740, 400, p1[k - 1], span=k, size=30),
                  text(820, 0, 740, 300, p2[k - 1], span=k, size=30))
    pages.child("ct", symbol="sh_privacy_ct", x=1060, y=330)

    s = p.sym("sh_privacy", note="privacy: the privacy pages; mc slides by 800 between them.")
    s.add(rect(0, 0, W, H, fill=NIGHT), rrect(200, 110, 820, 660, fill=PANEL, r=26, line=GOLD, width=4))
    label(s, "txt1", "privacy_title", 260, 130, 700, 70, size=40, bold=True, color=GOLD)
    s.child("mc", symbol="sh_privacy_pages", x=219.55, y=230)
    # What slides out of the page goes under these covers.
    s.child("cover", symbol="sh_privacy_cover")
    for name, key, x in (("prev", "back", 240), ("nxt", "next", 760)):
        loc_button(s, name, key, x, 670, 220, 70, fill=BLUE)
    close_button(s, "cls", 985, 90)
    s = p.sym("sh_privacy_cover", cls="Decoration")
    s.add(rect(0, 0, 200, H, fill=NIGHT), rect(1020, 0, 200, H, fill=NIGHT),
          rrect(200, 110, 820, 660, r=26, line=GOLD, width=4))


def rating_clips(p):
    s = p.sym("sh_FeedPanel", note="FeedPanel: shown after some levels; asks whether the player enjoys the game.")
    s.add(panel_box(290, 170, 640, 520))
    label(s, "rt_txt", "feed_title", 320, 200, 580, 70, size=40, bold=True, color=GOLD)
    label(s, "en_txt2", "feed_txt2", 320, 290, 580, 60, size=30)
    label(s, "en_txt3", "feed_txt3", 320, 360, 580, 100, size=26, color=DIM)
    loc_button(s, "email_btn", "feed_yes", 330, 520, 270, 90, fill=GREEN, size=28)
    loc_button(s, "latr_btn", "feed_no", 620, 520, 270, 90, fill=GREY, size=28)

    s = p.sym("sh_RatePanel", frames=2, note="RatePanel: the rate prompt.")
    s.add(panel_box(290, 170, 640, 520))
    for i in range(5):
        s.add(star_mark(405 + i * 85, 196, 64))
    label(s, "en_txt5", "rate_title", 320, 280, 580, 70, span="1-2", size=40, bold=True, color=GOLD)
    label(s, "en_txt6", "rate_txt", 320, 360, 580, 110, span="1-2", size=28)
    loc_button(s, "loginBtn", "rate_now", 330, 520, 270, 90, fill=GREEN, span="1-2")
    loc_button(s, "closeBtn", "later", 620, 520, 270, 90, fill=GREY, span="1-2")

    s = p.sym("sh_via")
    link_row(s, 0, 0, d=72, gap=28)
    s = p.sym("sh_contactPage", note="contactPage: the support mail and the maker's pages.")
    s.add(panel_box(290, 200, 640, 440))
    label(s, "title", "contact_us", 320, 230, 580, 70, size=40, bold=True, color=GOLD)
    label(s, "txt", "contact_txt", 320, 310, 580, 110, size=30)
    s.child("via", symbol="sh_via", x=360, y=460)
    close_button(s, "btnClose", 900, 180)


def build_appshell():
    p = Pkg("AppShell", "The shell's own library: the document timeline AppShell (frames 1-8 the start-up\n"
                        "stages, 9-15 the screens) with every clip placed on it, and the shell's sounds.")
    intro_clip(p)
    main_title(p)
    shell_popups(p)
    shell_promo(p)
    shell_title_parts(p)
    shell_level_page(p)
    map_clip(p)
    privacy_clip(p)
    rating_clips(p)
    s = p.sym("AchieveM", note="AchieveM: the achievements screen; it builds itself on entry.")

    doc = p.sym("AppShell", cls="AppShell", frames=15,
                note="The document. Frame 13 is never shown; its art is frame 12's.")
    for f, name in SHELL_LABELS.items():
        doc.label(f, name)
    shell_backgrounds(doc)
    # frame 1: the intro; 1-8: the loading look
    doc.child("QEL", symbol="sh_QEL", span=1)
    doc.child("MainTitle", symbol="sh_MainTitle", span="1-8", hidden=True)
    label(doc, "loadingTxt", "loading", 410, 640, 400, 50, span="2-8", size=28, color=DIM, middle=True)
    # 9: title
    doc.child("titlemc", span=9)
    doc.child("bonus", symbol="sh_bonus", x=24, y=20, span=9)
    doc.child("GiftTimer", symbol="sh_GiftTimer", x=184, y=40, span=9, hidden=True)
    doc.field("versiontxt", 900, 830, 300, 28, "", span=9, size=18, color=DIM, align="right", nowrap=True)
    doc.child("daily_min", symbol="sh_daily_min", span=9, hidden=True)
    # 10: level map
    doc.child("TGame1", symbol="TGame1", span=10)
    # 11: level page; the level area MC lies above the loading art
    doc.child("LoaderBar", symbol="sh_LoaderBar", x=310, y=600, span=11)
    doc.child("LoaderBar1", symbol="sh_LoaderBar1", x=310, y=600, span=11, hidden=True)
    label(doc, "loadtxt", "loading", 360, 520, 500, 60, span=11, size=34)
    doc.child("weak", symbol="sh_weak", x=535, y=230, span=11, hidden=True)
    label(doc, "txtInfo1", "conn_problem", 310, 350, 600, 60, span=11, hidden=True, size=36, bold=True, color=GOLD)
    label(doc, "txtInfo2", "check_net", 260, 420, 700, 90, span=11, hidden=True, size=28)
    # A level that came but cannot be read: no network to blame.
    label(doc, "txtInfo3", "level_not_loaded", 260, 300, 700, 60, span=11, hidden=True, size=36, bold=True, color=GOLD)
    label(doc, "txtInfo4", "level_damaged", 260, 370, 700, 110, span=11, hidden=True, size=28, one_line=False)
    loc_button(doc, "refresBtn", "retry", 485, 670, 250, 80, fill=GREEN, span=11, hidden=True)  # below the bar
    loc_button(doc, "homebtn", "home", 24, 20, 200, 70, fill=BLUE, span=11, hidden=True)
    doc.child("MC", span=11)
    # 12-13: achievements; 14: settings; 15: language
    doc.child("AchieveM", symbol="AchieveM", span="12-13")
    doc.child("SMmc1", span=14)
    doc.child("privacy", symbol="sh_privacy", span=14, hidden=True)
    doc.child("Langmc1", span=15)
    # on every frame: promotion, version, pop-ups, panel holders
    doc.child("PromoFrame", symbol="sh_PromoFrame", x=925, y=580, span="1-15")
    doc.child("NewDummy", symbol="sh_NewDummy", x=935, y=590, span="1-15")
    doc.child("OutMc", x=935, y=590, span="1-15")
    doc.child("newReleaseButton", symbol="sh_newReleaseButton", x=945, y=795, span="1-15")
    doc.field("VerTxt", 16, 830, 300, 28, "", span="1-15", size=18, color=DIM, align="left", nowrap=True)
    doc.child("internetPopup", symbol="sh_internetPopup", span="9-15", hidden=True)
    doc.child("FeedPanel", symbol="sh_FeedPanel", span="9-15", hidden=True)
    doc.child("RatePanel", symbol="sh_RatePanel", span="9-15", hidden=True)
    doc.child("contactPage", symbol="sh_contactPage", span="9-15", hidden=True)
    doc.child("Starpopup", symbol="sh_Starpopup", span="9-15", hidden=True)
    doc.child("rewardPanel", symbol="sh_rewardPanel", span="1-15", hidden=True)
    doc.child("updatePopup", symbol="sh_updatePopup", span="1-15", hidden=True)
    for holder in ("earnmc1", "Lskip", "Smc1", "Hmc1"):
        doc.child(holder, span="1-15")
    doc.child("mcGiftNotFound", symbol="sh_mcGiftNotFound", span="9-15", hidden=True)
    doc.child("loginpopup", symbol="sh_loginpopup", span="1-15", hidden=True)
    doc.child("RS_POP", symbol="sh_RS_POP", span="1-15", hidden=True)
    doc.child("achieveMsg1", symbol="sh_achieveMsg1", span="1-15", hidden=True)
    doc.child("askpanel", symbol="sh_askpanel", span="1-15", hidden=True)
    doc.child("SYNC_POP", symbol="sh_SYNC_POP", span="1-15")
    doc.child("saveMc", symbol="sh_saveMc", span="1-15")
    doc.child("extmc1", span="1-15")
    doc.child("saveNotice", symbol="sh_saveNotice", span="1-15", hidden=True)
    doc.child("cloudNotice", symbol="sh_cloudNotice", span="1-15", hidden=True)
    doc.child("popupMc", symbol="sh_popupMc", span="1-15", hidden=True)

    p.sound("clicknew1", 1100, 45, "triangle", note="The click of nearly every button.")
    p.sound("cubes", 784, 450, "sine", note="A chapter opened with a cube.")
    p.sound("Mainsound", 262, 2400, "sine", note="The menu music, looped while the menus show.")
    return p


# ================================================================== panel packages

def build_title():
    p = Pkg("TITLE_panel", "The title panel: the game's name and the six title buttons.")
    s = p.sym("ttl_start", frames=2, note="start_mc: its own two looks; the title keeps it stopped.")
    for f, fill in ((1, GREEN), (2, "3fbf72")):
        s.add(rrect(0, 8, 340, 120, fill="00000066", r=40, span=f),
              rrect(0, 0, 340, 120, fill=fill, r=40, line=WHITE, width=4, span=f))
    label(s, "txt", "play", 20, 0, 300, 120, size=48, bold=True, middle=True)

    s = p.sym("title_panel_mc", note="title_panel_mc: made anew into titlemc at every entry to the title.")
    s.add(ctext(110, 110, 1000, 140, GAME_NAME, size=110, color=GOLD, bold=True, nowrap=True))
    label(s, "tagline", "tagline", 210, 250, 800, 56, size=32, color=DIM, middle=True)
    s.child("start_mc", symbol="ttl_start", x=440, y=360)
    row = [("setting_mc", "settings", BLUE), ("Achievebtn", "achievements", BLUE), ("Leadbtn", "leaderboard", BLUE),
           ("moreGames", "more_games", ORANGE)]
    for i, (name, key, fill) in enumerate(row):
        loc_button(s, name, key, 70 + i * 275, 560, 255, 86, fill=fill, size=26)
    loc_button(s, "earnbtn", "free_coins", 880, 20, 320, 76, fill=GREEN, size=24, icon=coin_icon(14, 18, 40))
    return p


def coin_panel(s, x, y, w, h, title_key, frames=None):
    s.add(panel_box(x, y, w, h))
    label(s, "title", title_key, x + 30, y + 24, w - 60, 60, span=frames, size=40, bold=True, color=GOLD, middle=True)


def balance(s, x, y, name="txtCoins"):
    s.add(rrect(x, y, 220, 64, fill="00000066", r=32, line=GOLD, width=2), coin_icon(x + 12, y + 10, 44))
    s.field(name, x + 64, y + 10, 140, 44, "0", size=32, bold=True, align="center", nowrap=True)


def build_earncoin():
    p = Pkg("EARNCOIN_panel", "The coin panels: earn coins, and the hint, puzzle-skip and level-skip panels that\n"
                              "open when a hint or a skip is short of coins.")
    s = p.sym("earncoin_panel_mc", frames=2,
              note="earncoin_panel_mc: frame 1 the offer, frame 2 when no video can be shown.")
    coin_panel(s, 310, 150, 600, 560, "get_coins")
    label(s, "yours", "your_coins", 360, 240, 500, 40, size=26, color=DIM, middle=True)
    balance(s, 500, 285)
    label(s, "txt", "video_reward", 360, 380, 500, 90, span=1, size=28)
    loc_button(s, "videobtn", "watch_video", 410, 500, 400, 96, fill=GREEN, size=30, span=1,
               icon=[rrect(20, 26, 44, 44, fill=WHITE, r=8), rect(36, 38, 16, 20, fill=GREEN)])
    label(s, "txt", "no_video", 360, 380, 500, 120, span=2, size=28)
    loc_button(s, "okbtn", "ok", 460, 520, 300, 86, fill=BLUE, span=2)
    close_button(s, "closebtn", 880, 130, span="1-2")

    s = p.sym("mcHintPuzzleContainer_mc",
              note="mcHintPuzzleContainer_mc: a hint with no coins left; video, or on to the coin panel.")
    coin_panel(s, 290, 140, 640, 590, "hint_title")
    balance(s, 500, 230)
    label(s, "txt", "hint_short", 330, 310, 560, 100, size=30)
    loc_button(s, "videobtn", "watch_video", 340, 440, 540, 90, fill=GREEN, size=30)
    label(s, "videotxt", "video_reward", 340, 540, 540, 60, size=22, color=DIM)
    loc_button(s, "okbtn", "get_coins", 410, 610, 400, 86, fill=BLUE, size=30)
    close_button(s, "closebtn", 900, 120)
    spin = [rect(0, 0, W, H, fill="00000080"), rrect(460, 360, 300, 140, fill=PANEL_DARK, r=24, line=GOLD)]
    s.child("spinner", hidden=True, cls="LocalisedLabel", draw=spin,
            loc=loc_block(470, 400, 280, 60, "please_wait", size=28, middle=True, one_line=True))

    for linkage, q_key, short_key, price, note in (
            ("mcSkipPuzzleContainer_mc", "skip_puzzle_q", "skip_puzzle_short", "5",
             "mcSkipPuzzleContainer_mc: frame 1 the price and confirm, frame 2 short of coins."),
            ("levelskip_mc", "skip_level_q", "skip_level_short", "25",
             "levelskip_mc: frame 1 the price and confirm, frame 2 short of coins.")):
        s = p.sym(linkage, frames=2, note=note)
        coin_panel(s, 310, 170, 600, 520, "skip")
        label(s, "txt", q_key, 350, 260, 520, 110, span=1, size=32)
        label(s, "txt", short_key, 350, 260, 520, 110, span=2, size=32)
        s.add(coin_icon(530, 390, 60))
        s.field("pricetxt", 600, 392, 120, 56, price, span="1-2", size=44, bold=True, align="left", nowrap=True)
        # The confirm button stays one clip on both faces; its words lie over it.
        s.child("yesbtn", x=410, y=500, span="1-2",
                draw=[rrect(0, 6, 400, 96, fill="00000066", r=32), rrect(0, 0, 400, 96, fill=GREEN, r=32,
                                                                         line=WHITE, width=3)])
        label(s, "yestxt", "skip", 420, 500, 380, 96, span=1, cls="LocalisedLabelNoTouch", size=32, bold=True,
              middle=True)
        label(s, "yestxt", "get_coins", 420, 500, 380, 96, span=2, cls="LocalisedLabelNoTouch", size=32,
              bold=True, middle=True)
        close_button(s, "closebtn", 880, 150, span="1-2")
    return p


def build_enterexit():
    p = Pkg("ENTEREXIT_panel", "The exit panel: frame 1 quits the game, frame 2 leaves a level; frame 3 is where a\n"
                               "language change parks it, so its next showing makes its words anew.")
    s = p.sym("exit_panel_mc", frames=3)
    s.add(panel_box(310, 230, 600, 380))
    for f, key in ((1, "quit_game_q"), (2, "leave_level_q"), (3, "quit_game_q")):
        label(s, "txt", key, 350, 290, 520, 130, span=f, cls="LocalisedLabelNoTouch", size=36, bold=True)
        loc_button(s, "exit_btn", "quit", 360, 470, 230, 90, fill=RED, span=f, size=32)
        loc_button(s, "enter_inside", "stay", 630, 470, 230, 90, fill=GREEN, span=f, size=32)
    return p


def build_language():
    p = Pkg("LANGUAGE_panel", "The language picker: 25 buttons, each its language's own name, and the close button.")
    s = p.sym("lang_button", frames=2, note="A language's button, its name in its own script: 1 idle, 2 chosen.")
    s.param("name", "English")
    s.add(rrect(0, 0, 200, 64, fill=PANEL_DARK, r=18, line=DIM, width=2, span=1),
          rrect(0, 0, 200, 64, fill=GOLD, r=18, line=WHITE, width=3, span=2),
          ctext(6, 0, 188, 64, "$name", span=1, size=24, color=WHITE, bold=True, nowrap=True),
          ctext(6, 0, 188, 64, "$name", span=2, size=24, color=NIGHT, bold=True, nowrap=True))
    s = p.sym("lang_close")
    s.add(rrect(0, 6, 260, 80, fill="00000066", r=28), rrect(0, 0, 260, 80, fill=GREEN, r=28, line=WHITE, width=3))
    label(s, "txt", "ok", 10, 0, 240, 80, size=32, bold=True, middle=True)

    s = p.sym("languagepanel_mc1", note="languagepanel_mc1: made anew into Langmc1 at every entry to the screen.")
    s.add(panel_box(60, 40, 1100, 790, shade=False))
    label(s, "lang_btn", "language", 360, 60, 500, 64, size=44, bold=True, color=GOLD, middle=True)
    label(s, "trans", "choose_language", 260, 124, 700, 50, size=28, color=DIM, middle=True)
    for k in range(1, 26):
        col, row = (k - 1) % 5, (k - 1) // 5
        s.child(f"l{k}", symbol="lang_button", values={"name": ENDONYMS[k - 1]}, x=95 + col * 210, y=190 + row * 92)
    s.child("close_btn", symbol="lang_close", x=480, y=670)
    return p


def build_hsw():
    p = Pkg("HSW_panel", "The settings panel of the settings screen.")
    toggle_symbol(p, "hsw_toggle")
    s = p.sym("settingPanels_mc", note="settingPanels_mc: made anew into SMmc1 at every entry to the screen.")
    s.add(panel_box(90, 30, 1040, 800, shade=False))
    label(s, "title", "settings", 310, 50, 600, 70, size=48, bold=True, color=GOLD, middle=True)
    close_button(s, "close_btn", 1100, 14, d=64)
    # the two sound switches
    label(s, "fxtxt", "sound_effects", 150, 150, 330, 56, size=30, align="left", middle=True)
    s.child("btnMute", symbol="hsw_toggle", x=490, y=150)
    label(s, "bgtxt", "music", 650, 150, 300, 56, size=30, align="left", middle=True)
    s.child("bgsnd_btn", symbol="hsw_toggle", x=960, y=150)
    # buttons, two columns
    left = [("LangBtn", "language", BLUE), ("rate_mc", "rate_us", ORANGE), ("pribtn", "privacy", GREY)]
    right = [("gplayLogin", "sign_in", GREEN), ("switchAcc1", "switch_account", GREEN),
             ("LoadcloudSave", "load_cloud", BLUE)]
    for i, (name, key, fill) in enumerate(left):
        loc_button(s, name, key, 150, 250 + i * 110, 430, 88, fill=fill, size=30)
    for i, (name, key, fill) in enumerate(right):
        loc_button(s, name, key, 640, 250 + i * 110, 430, 88, fill=fill, size=30)
    label(s, "followtxt", "follow_us", 150, 600, 920, 50, size=28, color=DIM, middle=True)
    link_row(s, 285, 670, d=88, gap=42)
    return p


ACH_COINS = [2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 5, 5]


def full_screen_panel(s, title):
    """The frame of a screen-filling panel: its title, close button and coin balance."""
    s.add(panel_box(20, 20, 1180, 828, shade=False))
    label(s, "title", title, 310, 36, 600, 66, size=46, bold=True, color=GOLD, middle=True)
    close_button(s, "close_btn", 1160, 6, d=64)
    balance(s, 50, 38)


def build_achievement():
    p = Pkg("ACHIEVEMENT_panel", "The achievements screen: 18 achievements, each locked, ready to claim or claimed.")
    for n in range(1, 19):
        s = p.sym(f"ach_goal{n}", cls="LocalisedLabel",
                  note=f"ach_goal{n}: what achievement {n} asks, on its row and in the pop-up that unlocks it.")
        s.add(Loc(0, 0, 276, 48, f"goal_{n}", size=22, bold=True, align="left", middle=True,
                  one_line=False).block(p))
    s = p.sym("ach_row", frames=3, note="An achievement worth coins: frame 1 locked, 2 ready to claim, 3 claimed.\n"
                                        "Its words are placed over it by the screen.")
    s.param("coins", "+2")
    if True:
        s.add(rrect(0, 0, 350, 110, fill=PANEL_DARK, r=18, line=GREY, width=2, span=1),
              rrect(0, 0, 350, 110, fill=PANEL_DARK, r=18, line=GOLD, width=3, span=2),
              rrect(0, 0, 350, 110, fill="23404a", r=18, line=GREEN, width=3, span=3),
              star_mark(14, 14, 40, fill=GREY), star_mark(14, 14, 40, span="2-3"))
        s.add(coin_icon(66, 62, 30), ctext(102, 59, 60, 32, "$coins", size=24, bold=True, align="left"))
        label(s, "state", "locked", 160, 58, 180, 40, span=1, size=22, color=DIM, middle=True)
        loc_button(s, "claim", "claim", 170, 56, 170, 46, fill=GREEN, size=22, span=2)
        label(s, "state", "claimed", 160, 58, 180, 40, span=3, size=22, color="7fe0a0", middle=True)

    s = p.sym("achieve_mc", note="achieve_mc: the achievements screen's panel.")
    full_screen_panel(s, "achievements")
    loc_button(s, "sigilbtn", "sigils", 900, 38, 220, 64, fill=ORANGE, size=26)
    for n in range(1, 19):
        col, row = (n - 1) % 3, (n - 1) // 3
        x, y = 50 + col * 380, 120 + row * 120
        s.child(f"ach{n}", symbol="ach_row", values={"coins": f"+{ACH_COINS[n - 1]}"}, x=x, y=y)
        s.child(f"goal{n}", symbol=f"ach_goal{n}", x=x + 64, y=y + 6)
    sigil_screen(p)
    return p


SIGIL_SETS = 20


def sigil_screen(p):
    s = p.sym("sigil_dot", frames=2, note="A sigil of a set: frame 1 not found yet, 2 found.")
    s.add(ellipse(0, 0, 40, 40, fill="00000066", line=GREY, width=2, span=1),
          ellipse(0, 0, 40, 40, fill=ORANGE, line=GOLD, width=3, span=2),
          ellipse(12, 12, 16, 16, fill=GOLD, span=2))
    s = p.sym("sigil_card", frames=3,
              note="A set of five sigils, s1 to s5: frame 1 not complete, 2 ready to claim, 3 claimed.")
    s.param("n", "1")
    if True:
        s.add(rrect(0, 0, 270, 136, fill=PANEL_DARK, r=16, line=GREY, width=2, span=1),
              rrect(0, 0, 270, 136, fill=PANEL_DARK, r=16, line=GOLD, width=3, span=2),
              rrect(0, 0, 270, 136, fill="23404a", r=16, line=GREEN, width=3, span=3))
        label(s, "title", "sigil_set", 10, 4, 250, 34, fmt={"n": "$n"}, size=22, bold=True, color=GOLD, middle=True)
        for k in range(1, 6):
            s.child(f"s{k}", symbol="sigil_dot", x=19 + (k - 1) * 48, y=42)
        s.add(coin_icon(86, 92, 30, span=1))
        s.add(ctext(122, 89, 80, 36, "+10", size=24, bold=True, align="left", span=1))
        loc_button(s, "claim", "claim", 50, 88, 170, 42, fill=GREEN, size=22, span=2)
        label(s, "state", "claimed", 50, 90, 170, 38, span=3, size=22, color="7fe0a0", middle=True)
    s = p.sym("sigil_mc", note="sigil_mc: the sigil screen, over the achievements: the sigils found, set by set.")
    full_screen_panel(s, "sigils")
    for n in range(1, SIGIL_SETS + 1):
        col, row = (n - 1) % 4, (n - 1) // 4
        s.child(f"set{n}", symbol="sigil_card", values={"n": n}, x=50 + col * 282, y=120 + row * 144)


def build_levels():
    p = Pkg("LEVELS_panel", "The level map's panel: a strip of 20 chapter pages, 1220 wide each, with the 101 level\n"
                            "buttons (frame 1 not reached, 2 reached, 3 completed, 4 current) and the chapter lockers.")
    s = p.sym("lv_button", frames=4, note="A level button, its number n drawn on every frame.")
    s.param("n", "1")
    if True:
        s.add(rrect(0, 8, 150, 150, fill="00000066", r=36),
              rrect(0, 0, 150, 150, fill=GREY, r=36, line=DIM, width=3, span=1),
              rrect(0, 0, 150, 150, fill=BLUE, r=36, line=WHITE, width=3, span=2),
              rrect(0, 0, 150, 150, fill=GREEN, r=36, line=WHITE, width=3, span=3),
              rrect(0, 0, 150, 150, fill=ORANGE, r=36, line=COIN, width=6, span=4),
              ctext(0, 0, 150, 150, "$n", size=60, bold=True, color=DIM, span=1, nowrap=True),
              ctext(0, 0, 150, 150, "$n", size=60, bold=True, span="2-4", nowrap=True),
              ellipse(112, 96, 24, 28, line=DIM, width=5, span=1),
              rrect(106, 110, 36, 28, fill=DIM, r=6, span=1))
        s.add(star_mark(112, -12, 44, span=3))
        s.add(ellipse(-14, -14, 44, 44, fill=COIN, line=WHITE, width=3, span=4),
              ctext(-14, -14, 44, 44, ">", size=26, bold=True, color=NIGHT, span=4))

    # The chapter locker: frame 1 locked, frame 2 ready to open with a cube.
    s = p.sym("lv_anim", frames=20, note="anim: the opening sparkle, played when a cube opens the chapter.")
    for f in range(2, 21):
        d = 20 + f * 24
        s.add(ellipse(510 - d / 2, 160 - d / 2, d, d, line="fff3c4", width=6, span=f))
    s = p.sym("lv_hand", note="hand1: a pointing hand over the locker.")
    s.add(rrect(10, 0, 26, 60, fill="f1c9a5", r=12, line=NIGHT), rrect(0, 44, 70, 56, fill="f1c9a5", r=18, line=NIGHT))
    s = p.sym("lv_locker", frames=2)
    s.add(rrect(0, 0, 1020, 320, fill="0a0e22d0", r=30, line=GREY, width=3, span=1),
          rrect(0, 0, 1020, 320, fill="2b1f55c8", r=30, line=GOLD, width=4, span=2),
          ellipse(472, 60, 76, 90, line=GREY, width=12, span=1),
          rrect(455, 110, 110, 90, fill=GREY, r=14, line=WHITE, width=3, span=1),
          rect(470, 130, 80, 70, fill="8e6bd1", line=WHITE, width=3, span=2),
          rect(490, 110, 80, 70, fill="a98be6", line=WHITE, width=3, span=2))
    s.child("anim", symbol="lv_anim", span="1-2")
    s.child("hand1", symbol="lv_hand", x=560, y=170, span=2)
    s.child("hand1", symbol="lv_hand", x=560, y=170, span=1, hidden=True)
    s = p.sym("lv_chapterlock")
    s.child("locker", symbol="lv_locker")

    for name, key, buttons in (("popupcube_need", "cube_need", [("close_btn", "ok", GREEN)]),
                               ("popupcube_avail", "cube_avail", [("yes_btn", "yes", GREEN), ("no_btn", "no", RED)]),
                               ("cube_popup", "cube_locked", [("close_btn", "ok", GREEN)]),
                               ("popup", "level_locked", [("close_btn", "ok", GREEN)])):
        s = p.sym(f"lv_{name}")
        s.add(panel_box(290, 220, 640, 420))
        s.add(rect(585, 250, 50, 50, fill="8e6bd1", line=WHITE, width=3))
        label(s, "txt", key, 330, 320, 560, 170, size=30)
        for i, (bname, bkey, fill) in enumerate(buttons):
            bx = 460 if len(buttons) == 1 else 350 + i * 280
            loc_button(s, bname, bkey, bx, 520, 240 if len(buttons) > 1 else 300, 84, fill=fill, size=30)

    s = p.sym("lv_path", cls="Decoration", note="lk1: the path that links the level buttons along the strip.")
    s.add([rect(1220 * (k - 1) + 200, 424, 820, 10, fill="ffffff30") for k in range(1, 21)])
    strip = p.sym("lv_strip", note="lpan: the strip of pages; page k is at x 1220 * (k - 1).")
    for k in range(1, 21):
        x0 = 1220 * (k - 1)
        label(strip, f"chapter{k}", "chapter_n", x0 + 310, 190, 600, 70, fmt={"n": k}, size=44, bold=True,
              color=GOLD, middle=True)
        strip.add(rrect(x0 + 100, 270, 1020, 320, fill="ffffff10", r=30))
    strip.child("lk1", symbol="lv_path")
    for n in range(1, 101):
        k, i = (n - 1) // 5 + 1, (n - 1) % 5
        strip.child(f"a{n}", symbol="lv_button", values={"n": n}, x=1220 * (k - 1) + 130 + i * 200, y=355)
    label(strip, "bonus_txt", "bonus_level", 1220 * 19 + 410, 610, 400, 50, size=30, bold=True, color=GOLD,
          middle=True)
    strip.child("a101", symbol="lv_button", values={"n": 101}, x=1220 * 19 + 535, y=665, scale=0.8)
    for k in range(1, 21):
        strip.child(f"c{k}", symbol="lv_chapterlock", x=1220 * (k - 1) + 100, y=270)

    lp = p.sym("lv_levelpanel")
    lp.child("lpan", symbol="lv_strip")
    label(lp, "heading", "choose_level", 310, 100, 600, 70, size=40, bold=True, middle=True)
    round_button(lp, "pre", 20, 390, 90, "‹", fill=BLUE, size=64)
    round_button(lp, "nxt", 1110, 390, 90, "›", fill=BLUE, size=64)
    loc_button(lp, "Homebtn", "home", 24, 20, 200, 70, fill=BLUE)
    for name in ("popupcube_need", "popupcube_avail", "cube_popup", "popup"):
        lp.child(name, symbol=f"lv_{name}", hidden=True)

    s = p.sym("levels_panel_mc", note="levels_panel_mc: made anew into levelmc at every entry to the map.")
    s.child("levelpanel", symbol="lv_levelpanel")
    return p


# ================================================================== common UI package

def cui_button(s, name, key, x, y, w, h, fill=BLUE, size=28, span=None, hidden=False, icon=None, fmt=None):
    loc_button(s, name, key, x, y, w, h, fill=fill, cls="CuiLabel", size=size, span=span, hidden=hidden, icon=icon,
               fmt=fmt)


def cui_label(s, name, key, x, y, w, h, **kw):
    label(s, name, key, x, y, w, h, cls="CuiLabel", **kw)


def tool_icon(k, ox=0, oy=0):
    """The six bag tools, 80 x 80, drawn at ox oy."""
    brown, steel = "8b5a2b", "c9ced6"

    def rect(x, y, w, h, **kw):
        return globals()["rect"](x + ox, y + oy, w, h, **kw)

    def rrect(x, y, w, h, **kw):
        return globals()["rrect"](x + ox, y + oy, w, h, **kw)

    def ellipse(x, y, w, h, **kw):
        return globals()["ellipse"](x + ox, y + oy, w, h, **kw)

    return {
        1: [rrect(22, 4, 36, 72, fill="2d2f36", r=8, line=WHITE, width=2), rect(27, 12, 26, 50, fill="5fa8e8"),
            ellipse(36, 65, 8, 8, fill=DIM)],
        2: [rect(36, 0, 8, 32, fill=brown), ellipse(16, 26, 48, 52, fill=steel, line=WHITE, width=2)],
        3: [rect(8, 32, 50, 14, fill=steel, line=WHITE, width=1), rrect(54, 29, 24, 20, fill=brown, r=5)],
        4: [rect(35, 0, 10, 44, fill=brown), rect(30, 42, 20, 10, fill=steel), rrect(28, 50, 24, 28, fill="3b2a1a", r=6)],
        5: [rrect(24, 16, 32, 60, fill="f4f1e8", r=8, line=DIM, width=2), rect(31, 2, 18, 16, fill=RED),
            rect(28, 40, 24, 12, fill=ORANGE)],
        6: [rect(50, 48, 12, 30, fill=brown), ellipse(8, 4, 54, 54, fill="9fd3ff60", line=steel, width=6)],
    }[k]


def build_cui():
    p = Pkg("Harlune_CUI", "The common UI package: its root takes the bridge; the in-level panels (settings,\n"
                           "restart-or-continue, results), the play HUD and its parts, and the small self-scripted\n"
                           "symbols they use. Its labels read the bridge's language.")
    p.sym("Harlune_CUI", cls="CuiRoot", note="The package's root; never shown.")

    # --- small symbols
    s = p.sym("cui_numtext1")
    s.field("txt", 0, 0, 90, 50, "-1", size=40, color="ff5a4f", bold=True, nowrap=True)
    s = p.sym("cui_minus1", cls="MinusOneCounter", frames=15,
              note="numtext: the \"-1\" that rises from the coins after a paid hint; frames 1 and 15 show nothing.")
    for f in range(1, 16):
        s.child("numtext1", symbol="cui_numtext1", y=-4 * (f - 1), span=f, hidden=f in (1, 15))
    s = p.sym("cui_sparkle", cls="OneShotClip", frames=9, note="A burst that plays once and hides.")
    for f in range(1, 10):
        d = 40 + f * 14
        s.add(ellipse(-d / 2, -d / 2, d, d, line="fff3c4", width=4, span=f))
    s = p.sym("cui_back_levels", cls="BackToLevelsButton", note="Back to the level map.")
    s.add(rrect(0, 4, 200, 70, fill="00000055", r=24), rrect(0, 0, 200, 70, fill=BLUE, r=24, line=WHITE, width=2))
    cui_label(s, "txt", "levels", 10, 0, 180, 70, size=28, bold=True, middle=True)
    s = p.sym("cui_toggle", frames=2)
    s.add(rrect(0, 0, 120, 56, fill=GREEN, r=28, line=WHITE, span=1), ellipse(66, 4, 48, 48, fill=WHITE, span=1),
          rrect(0, 0, 120, 56, fill=GREY, r=28, line=WHITE, span=2), ellipse(6, 4, 48, 48, fill=DIM, span=2))

    # --- in-level settings
    s = p.sym("Settings_panel", note="Settings_panel: the in-level settings; opening it pauses the level.")
    s.add(panel_box(170, 50, 880, 770))
    cui_label(s, "title", "settings", 310, 70, 600, 66, size=46, bold=True, color=GOLD, middle=True)
    cui_label(s, "fxtxt", "sound_effects", 220, 160, 290, 56, size=28, align="left", middle=True)
    s.child("btnMute", symbol="cui_toggle", x=500, y=160)
    cui_label(s, "bgtxt", "music", 650, 160, 230, 56, size=28, align="left", middle=True)
    s.child("btnMute1", symbol="cui_toggle", x=880, y=160)
    cui_button(s, "home_btn", "home", 220, 250, 250, 84, fill=BLUE)
    cui_button(s, "level_btn", "levels", 485, 250, 250, 84, fill=BLUE)
    cui_button(s, "storebtn", "get_coins", 750, 250, 250, 84, fill=GREEN, size=24)
    cui_button(s, "rate_btn", "rate_us", 220, 350, 250, 84, fill=ORANGE)
    cui_button(s, "exit_btn1", "exit", 485, 350, 250, 84, fill=RED)
    cui_button(s, "Levelskip", "skip_level", 750, 350, 250, 84, fill=GREY, size=24)
    s.add(coin_icon(848, 440, 30), ctext(882, 437, 80, 32, "25", size=26, bold=True, align="left"))
    cui_button(s, "close_sound", "resume", 410, 490, 400, 96, fill=GREEN, size=34)
    cui_label(s, "followtxt", "follow_us", 220, 610, 780, 50, size=26, color=DIM, middle=True)
    link_row(s, 325, 680, d=80, gap=40)

    s = p.sym("Sharepop", note="Sharepop: a saved game is waiting; start over or continue.")
    s.add(panel_box(290, 230, 640, 400))
    cui_label(s, "txt", "saved_q", 330, 270, 560, 150, size=32)
    cui_button(s, "btnPlay", "new_game", 330, 480, 270, 90, fill=ORANGE)
    cui_button(s, "btnContinue", "continue", 620, 480, 270, 90, fill=GREEN)

    # --- results
    s = p.sym("cui_stars", note="star: the three stars of the results.")
    for i in range(3):
        s.child(f"st{i + 1}", x=i * 110, y=0, draw=star_mark(0, 0, 96))
    s = p.sym("cui_congMc")
    s.add(ellipse(-10, -10, 350, 116, fill="00000040"))
    s.child("star", symbol="cui_stars", x=0, y=0)
    s.child("sparkle", symbol="cui_sparkle", x=165, y=48)
    s = p.sym("cui_newRelease")
    s.add(rrect(0, 4, 300, 70, fill="00000055", r=24), rrect(0, 0, 300, 70, fill=ORANGE, r=24, line=WHITE, width=2))
    cui_label(s, "txt1", "new_release", 10, 0, 280, 70, size=28, bold=True, middle=True)
    s = p.sym("fgameCong", frames=2,
              note="fgameCong: the results; frame 1 shows only Homebtn, frame 2 the results.")
    # The panel starts below the home button, which both frames show in the corner.
    s.add(rect(0, 0, W, H, fill=SHADE, span=2), rrect(166, 112, 900, 736, fill="00000060", r=26, span=2),
          rrect(160, 104, 900, 736, fill=PANEL, r=26, line=GOLD, width=4, span=2))
    cui_label(s, "title", "level_complete", 260, 118, 700, 70, span=2, size=48, bold=True, color=GOLD, middle=True)
    s.child("congMc", symbol="cui_congMc", x=445, y=200, span=2)
    for i, (key, field) in enumerate((("score", "score1"), ("time", "timeText"), ("coins", "txtCoins"))):
        y = 330 + i * 60
        cui_label(s, f"{field}_lbl", key, 300, y, 280, 56, span=2, size=30, color=DIM, align="right", middle=True)
        s.field(field, 620, y + 6, 300, 48, "0", span=2, size=34, bold=True, align="left", nowrap=True)
    cui_button(s, "playagnbtn1", "play_again", 250, 530, 340, 92, fill=BLUE, span=2)
    cui_button(s, "next_btn", "next", 630, 530, 340, 92, fill=GREEN, span=2)
    s.child("newReleaseButton", symbol="cui_newRelease", x=250, y=700, span=2)
    s.child("PromoFrame", x=700, y=652, span=2, draw=[rrect(0, 0, 270, 170, r=18, line=GOLD, width=4)])
    s.child("NewDummy", x=710, y=662, span=2,
            draw=[rrect(0, 0, 250, 150, fill=PANEL_DARK, r=14), rrect(85, 25, 80, 100, fill=GREY, r=10),
                  ctext(85, 25, 80, 100, "?", size=54, bold=True, color=DIM)])
    s.child("OutMc", x=710, y=662, span=2)
    cui_button(s, "Homebtn", "home", 24, 20, 200, 70, fill=BLUE, span="1-2")

    # --- level title card
    s = p.sym("cui_btnlook", frames=2, note="Mc of a title-card button: frame 1 the main look, frame 2 the second.")
    s.add(rrect(0, 6, 340, 100, fill="00000066", r=34),
          rrect(0, 0, 340, 100, fill=GREEN, r=34, line=WHITE, width=3, span=1),
          rrect(0, 0, 340, 100, fill=BLUE, r=34, line=DIM, width=2, span=2))
    for linkage, key in (("cui_btnPlay", "play"), ("cui_btnContinue", "continue")):
        s = p.sym(linkage)
        s.child("Mc", symbol="cui_btnlook")
        cui_label(s, "txt", key, 10, 0, 320, 100, size=38, bold=True, middle=True)
    s = p.sym("TitleMc", note="TitleMc: the buttons of a level's title card.")
    s.child("btnPlay", symbol="cui_btnPlay", x=440, y=590)
    s.child("btnContinue", symbol="cui_btnContinue", x=440, y=720)
    s.add(rrect(960, 20, 240, 64, fill="00000066", r=32, line=GOLD, width=2), coin_icon(972, 30, 44))
    s.field("txtCoins", 1024, 30, 160, 44, "0", size=32, bold=True, align="center", nowrap=True)
    s.child("backbtn", symbol="cui_back_levels", x=24, y=20)

    # --- play HUD
    s = p.sym("cui_hudbar", cls="Decoration")
    s.add(rect(0, 0, W, 84, fill="0d1128cc"), rect(0, 84, W, 3, fill=GOLD))
    s = p.sym("cui_lbar", frames=100, note="lbar: frame p is p percent of the way; the last frame is full.")
    s.add(rrect(0, 0, 200, 22, fill=PANEL_DARK, r=11, line=DIM, width=1))
    for f in range(1, 101):
        s.add(rrect(2, 2, max(4, 1.96 * f), 18, fill=GREEN, r=9, span=f))
    s = p.sym("cui_ProgressMc")
    cui_label(s, "lvl", "level", 0, 0, 110, 40, size=24, color=DIM, align="right", middle=True)
    s.field("LTxt", 118, 2, 70, 38, "1", size=28, bold=True, align="left", nowrap=True)
    s.child("lbar", symbol="cui_lbar", x=200, y=10)
    s.field("Txt", 410, 2, 60, 38, "0", size=24, bold=True, align="right", nowrap=True)
    s.add(text(472, 4, 30, 38, "%", size=24, bold=True, align="left"))
    s = p.sym("cui_star")
    for i in range(5):
        s.child(f"s{i + 1}", x=i * 44, y=0, draw=star_mark(0, 0, 40))
    s = p.sym("cui_coinT")
    s.add(rrect(0, 0, 200, 60, fill="00000066", r=30, line=GOLD, width=2), coin_icon(8, 8, 44))
    s.field("txtCoins", 56, 8, 130, 44, "0", size=30, bold=True, align="center", nowrap=True)
    s = p.sym("cui_gear")
    s.add(ellipse(0, 3, 64, 64, fill="00000055"), ellipse(0, 0, 64, 64, fill=BLUE, line=WHITE, width=3),
          ellipse(14, 14, 36, 36, line=WHITE, width=7), ellipse(26, 26, 12, 12, fill=WHITE))
    s = p.sym("cui_bag_btn", frames=2, note="bag_btn: frame 1 the bag closed, frame 2 open.")
    s.add(ellipse(0, 4, 96, 96, fill="00000055"),
          ellipse(0, 0, 96, 96, fill=ORANGE, line=WHITE, width=3, span=1),
          ellipse(0, 0, 96, 96, fill=GOLD, line=WHITE, width=4, span=2),
          rrect(24, 28, 48, 40, fill="8b5a2b", r=8, line=WHITE, width=2),
          ellipse(36, 16, 24, 24, line="8b5a2b", width=5))
    cui_label(s, "txt", "bag", -12, 98, 120, 34, size=22, bold=True, middle=True)

    s = p.sym("fGamePlayUI", note="fGamePlayUI: the play HUD, a bar along the top and buttons on the right.")
    s.child("bar", symbol="cui_hudbar")
    s.child("settings_btn", symbol="cui_gear", x=14, y=10)
    s.child("ProgressMc", symbol="cui_ProgressMc", x=96, y=22)
    s.field("timeText", 620, 20, 140, 46, "0:0", size=32, bold=True, nowrap=True)
    s.child("star", symbol="cui_star", x=780, y=22)
    s.child("coinT", symbol="cui_coinT", x=1006, y=12)
    s.child("numtext", symbol="cui_minus1", x=1060, y=80)
    hint_icon = [ellipse(0, 4, 96, 96, fill="00000055"), ellipse(0, 0, 96, 96, fill=COIN, line=WHITE, width=3),
                 ctext(0, 0, 96, 96, "?", size=56, bold=True, color=NIGHT)]
    s.child("Bg_hint", x=1110, y=120, cls="CuiLabel", draw=hint_icon,
            loc=loc_block(-12, 98, 120, 34, "hint_title", size=22, bold=True, middle=True, one_line=True))
    task_icon = [ellipse(0, 4, 96, 96, fill="00000055"), ellipse(0, 0, 96, 96, fill=BLUE, line=WHITE, width=3),
                 rect(28, 24, 40, 50, fill=WHITE), rect(34, 34, 28, 4, fill=BLUE), rect(34, 46, 28, 4, fill=BLUE),
                 rect(34, 58, 20, 4, fill=BLUE)]
    s.child("levelobj", x=1110, y=270, cls="CuiLabel", draw=task_icon,
            loc=loc_block(-12, 98, 120, 34, "tasks", size=22, bold=True, middle=True, one_line=True))
    s.child("bag_btn", symbol="cui_bag_btn", x=1110, y=420)

    # Above its slot (a slot is 90 wide, at the cell's corner): the strip runs
    # along the stage's bottom edge, so a tag below it would be cut off.
    s = p.sym("cui_cell", note="A name-tag cell of the inventory strip; the level shows its tag over its slot.")
    s.child("txtmc", x=-20, y=-62, hidden=True, draw=[rrect(0, 0, 130, 58, fill="000000d0", r=10, line=GOLD, width=1)])
    s.field("txtObject", -17, -58, 124, 50, "", hidden=True, size=17, bold=True)
    s = p.sym("invUI", note="invUI: 30 name-tag cells, 100 apart, that scroll with the inventory slots.")
    for k in range(1, 31):
        s.child(f"cell{k}", symbol="cui_cell", x=(k - 1) * 100)

    s = p.sym("HScrollbar", note="HScrollbar: the two arrows of the inventory strip.")
    round_button(s, "mcUpLeft", 0, 0, 80, "‹", fill=BLUE, size=56)
    round_button(s, "mcDownRight", 500, 0, 80, "›", fill=BLUE, size=56)

    # --- the bag
    for k in range(1, 7):
        s = p.sym(f"cui_b{k}", frames=3, note=None if k > 1 else "A tool: 1 in the bag, 2 taken out, 3 not owned.")
        s.add(rrect(0, 0, 110, 110, fill=PANEL_DARK, r=18, line=GOLD, width=2), tool_icon(k, 15, 15))
        s.add(rrect(0, 0, 110, 110, fill="232b55b0", r=18, span=2),
              rrect(0, 0, 110, 110, fill="0a0e22e8", r=18, line=GREY, width=2, span=3),
              ctext(0, 0, 110, 110, "?", size=54, bold=True, color=GREY, span=3))
    s = p.sym("cui_take", frames=2, note="u<k>: frame 1 the tool can be taken, frame 2 taken.")
    s.add(rrect(0, 0, 150, 56, fill=GREEN, r=20, line=WHITE, width=2, span=1),
          rrect(0, 0, 150, 56, fill=GREY, r=20, line=DIM, width=2, span=2))
    cui_label(s, "txt", "take", 5, 0, 140, 56, span=1, size=24, bold=True, middle=True)
    cui_label(s, "txt", "taken", 5, 0, 140, 56, span=2, size=22, bold=True, middle=True)
    s = p.sym("bag_inv", note="bag_inv: the six tools carried from level to level.")
    s.add(panel_box(220, 110, 780, 650))
    cui_label(s, "title", "item_bag", 360, 130, 500, 64, size=42, bold=True, color=GOLD, middle=True)
    for k in range(1, 7):
        col, row = (k - 1) % 3, (k - 1) // 3
        x, y = 280 + col * 240, 220 + row * 260
        s.child(f"b{k}", symbol=f"cui_b{k}", x=x + 45, y=y)
        cui_label(s, f"ut{k}", f"tool{k}", x, y + 112, 200, 44, size=24, bold=True, middle=True)
        s.child(f"u{k}", symbol="cui_take", x=x + 25, y=y + 160)
    close_button(s, "close_btn", 970, 90)
    s.child("handmc", symbol="Hand_mc", hidden=True)

    # --- hints
    s = p.sym("Hintpanel", note="Hintpanel: a small card about the hint button.")
    s.add(rrect(0, 0, 420, 150, fill=PANEL, r=20, line=GOLD, width=3))
    cui_label(s, "title", "hint_title", 20, 10, 380, 44, size=30, bold=True, color=GOLD, middle=True)
    cui_label(s, "txt", "hint_tip", 20, 60, 380, 80, size=22)
    s = p.sym("Hand_mc", note="Hand_mc: the pointing hand of the hints; its fingertip is at 0 0.")
    s.add(rrect(-12, 0, 26, 62, fill="f1c9a5", r=12, line=NIGHT, width=2),
          rrect(-22, 46, 72, 58, fill="f1c9a5", r=20, line=NIGHT, width=2))
    for linkage, shape, note in (("RHintani_mc", "ring", "RHintani_mc: the hint glow, centred on 0 0."),
                                 ("RHintani_mc1", "slot", "RHintani_mc1: the glow round an inventory slot.")):
        s = p.sym(linkage, cls="Decoration", frames=16, autoplay=True, note=note)
        for f in range(1, 17):
            k = f if f <= 8 else 17 - f
            if shape == "ring":
                d = 110 + k * 8
                s.add(ellipse(-d / 2, -d / 2, d, d, fill="fff3c430", line="fff3c4", width=4 + k / 2, span=f))
            else:
                s.add(rrect(-4 - k, -4 - k, 98 + 2 * k, 98 + 2 * k, r=16, line="fff3c4", width=3 + k / 2, span=f))

    s = p.sym("PauseUI", frames=2, note="PauseUI: the level's own pause overlay on frame 2.")
    s.add(rect(0, 0, W, H, fill="000000b0", span=2), rrect(360, 300, 500, 220, fill=PANEL, r=26, line=GOLD, width=4,
                                                           span=2))
    cui_label(s, "txt", "paused", 380, 330, 460, 70, span=2, size=40, bold=True, color=GOLD, middle=True)
    cui_label(s, "txt2", "tap_continue", 380, 420, 460, 60, span=2, size=28, middle=True)

    s = p.sym("gameZoom", cls="Decoration", note="gameZoom: the fixed frame round the scene.")
    s.add(rect(0, 0, W, 8, fill=GOLD), rect(0, H - 8, W, 8, fill=GOLD), rect(0, 0, 8, H, fill=GOLD),
          rect(W - 8, 0, 8, H, fill=GOLD))
    s = p.sym("cui_fade", frames=12, note="animation of fadein: from dark to clear.")
    for f in range(1, 13):
        a = int(255 * (12 - f) / 11)
        s.add(rect(0, 0, W, H, fill=f"000000{a:02x}", span=f))
    s = p.sym("fadein", note="fadein: the fade shown when a view opens.")
    s.child("animation", symbol="cui_fade")

    # --- puzzle skip panel
    s = p.sym("cui_sicon")
    s.add(coin_icon(0, 4, 32))
    s.field("txt", 36, 2, 50, 36, "5", size=26, bold=True, align="left", nowrap=True)
    s = p.sym("cui_walk")
    s.add(rrect(0, 0, 120, 48, fill="00000066", r=24, line=GOLD, width=2), coin_icon(6, 6, 36))
    s.field("_txt", 44, 4, 70, 40, "0", size=26, bold=True, nowrap=True)
    # On the left, between the HUD bar and the strip: the HUD's hint, tasks
    # and bag buttons stay in sight on the right.
    s = p.sym("skippanel", note="skippanel: the column of a puzzle view: skip, help, reset, hint and back.")
    s.add(rrect(8, 98, 168, 636, fill="0d1128e0", r=20, line=GOLD, width=2))
    s.child("walk", symbol="cui_walk", x=32, y=110)
    cui_button(s, "skipbtn", "skip", 18, 172, 148, 70, fill=ORANGE, size=20)
    s.child("sicon", symbol="cui_sicon", x=58, y=246)
    cui_button(s, "hintbtn", "help", 18, 296, 148, 70, fill=BLUE, size=20)
    cui_button(s, "resetbtn", "reset", 18, 386, 148, 70, fill=GREY, size=20)
    s.child("Bg_hint", x=48, y=494, draw=[ellipse(0, 4, 88, 88, fill="00000055"),
                                           ellipse(0, 0, 88, 88, fill=COIN, line=WHITE, width=3),
                                           ctext(0, 0, 88, 88, "?", size=52, bold=True, color=NIGHT)])
    round_button(s, "downbtn", 48, 620, 88, "‹", fill=BLUE, size=60)

    # --- chapter cube and level complete
    s = p.sym("cube_mc", frames=30, note="cube_mc: the chapter cube appears; \"a1\" starts it, \"a2\" ends it.")
    s.label(1, "a1").label(30, "a2")
    s.add(rect(0, 0, W, H, fill="000000a0"))
    for f in range(1, 31):
        d = 40 + min(f, 20) * 9
        s.add(rect(610 - d / 2 + d * 0.12, 330 - d / 2 - d * 0.12, d, d, fill="a98be6", line=WHITE, width=3, span=f),
              rect(610 - d / 2, 330 - d / 2, d, d, fill="8e6bd1", line=WHITE, width=3, span=f))
    cui_label(s, "txt", "cube_found", 210, 560, 800, 80, span="1-30", size=40, bold=True, color=GOLD, middle=True)
    s = p.sym("level_completed", frames=40,
              note="level_completed: the banner at the end of a level; cues \"a1\", \"s1\", \"s2\", \"a2\".")
    s.label(1, "a1").label(10, "s1").label(20, "s2").label(40, "a2")
    s.add(rect(0, 0, W, H, fill="00000080"))
    for f in range(1, 41):
        w = 200 + min(f, 15) * 50
        s.add(rrect(610 - w / 2, 330, w, 180, fill=PANEL, r=40, line=GOLD, width=5, span=f))
    # The words come with the cue "s1", once the banner has grown round them.
    cui_label(s, "txt", "level_complete", 260, 360, 700, 120, span="10-40", size=60, bold=True, color=GOLD,
              middle=True)

    p.sound("soundBg", 196, 3000, "sine", note="The music of a level, looped while it is played.")
    return p


BUILDERS = [build_appshell, build_cui, build_title, build_earncoin, build_enterexit, build_levels, build_hsw,
            build_achievement, build_language]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "packages")
    os.makedirs(folder, exist_ok=True)
    for build in BUILDERS:
        print(write(build(), folder))


if __name__ == "__main__":
    main()
