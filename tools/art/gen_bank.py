"""The bank and the chest roulette: the bank dialog with its buy, trade and
free pages (data/bank/bank.xml), the purchases catalogue
(data/common/purchases.xml), the roulette dialog and its wheel
(data/shop_extended/roulette/roulette.xml), the chests with their prizes
(chests_and_prizes.xml) and the wheel's pictures, and their texts, added to
data/sys/strings.xml when missing. Run by tools/make_data art; the files are
committed.

The wheel is cut into 12 sectors of 30 degrees, sector 0 starting at the
right (east) and running clockwise, as the roulette counts them.
"""

import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from svgkit import c, svg, lin, rad, stroke, write  # noqa: E402

SECTORS = 12
WHEEL = 360       # the rim picture, whose half width is the arrows' radius
FACE = 344        # the coloured disc under the prizes
PRIZE_RADIUS = 122

STRINGS = [
    ("bank.title", "Bank"),
    ("bank.tab.buy", "Buy"),
    ("bank.tab.conversion", "Trade"),
    ("bank.tab.free", "Free"),
    ("bank.close", "Close"),
    ("bank.no_ads", "No more ads"),
    ("bank.pack.coins", "Coins"),
    ("bank.pack.stars", "Stars"),
    ("bank.buy.hint", "Packs of coins and stars. Drag the row for more."),
    ("bank.conversion.hint", "Trade coins for stars; in battle, stars for money or lives."),
    ("bank.conversion.coins_to_stars", "Coins to stars"),
    ("bank.conversion.stars_to_money", "Stars to money"),
    ("bank.conversion.stars_to_lives", "Stars to 100 lives"),
    ("bank.free.hint", "Rewards for the front line. Take them while they last."),
    ("bank.no_free", "No free rewards right now. Come back later."),
    ("bank.noenable.text", "This is not available right now."),
    ("bank.ok", "OK"),
    ("roulette.title", "Chest roulette"),
    ("roulette.spin", "Spin"),
    ("roulette.close", "Close"),
    ("roulette.hint", "Every spin opens one chest. The arrows win what they stop on."),
]

# (layout key, price, amount, currency); group "B" sells the same packs
# under products of its own.
PACKS = [
    ("coins_pack_1", "$0.99", 100, "coins"),
    ("coins_pack_2", "$2.99", 330, "coins"),
    ("coins_pack_3", "$5.99", 700, "coins"),
    ("coins_pack_4", "$9.99", 1250, "coins"),
    ("stars_pack_1", "$1.99", 60, "stars"),
    ("stars_pack_2", "$4.99", 170, "stars"),
]
# The recruit's kit, sold by its own offer and not on the bank's pages; group
# "A" sells it cheaper.
BEGINNERS_PACK = [("beginners_pack", "$1.99"), ("beginners_pack_a", "$0.99")]

# (type, from, icon paid, icon gained)
OFFERS = [
    ("coins_to_stars", 10, "coins", "star"),
    ("coins_to_stars", 25, "coins", "star"),
    ("coins_to_stars", 60, "coins", "star"),
    ("stars_to_money", 5, "star", "coin"),
    ("stars_to_money", 20, "star", "coin"),
    ("stars_to_lives", 30, "star", "heart"),
]

# chest: (arrows, prizes: ("stars", n) or ("rashodka",))
CHESTS = [
    ("newby_chest", 1, [("stars", 5), ("stars", 10), ("rashodka",)]),
    ("warrior_chest", 2, [("stars", 10), ("stars", 15), ("rashodka",), ("rashodka",)]),
    ("veteran_chest", 2, [("stars", 15), ("stars", 25), ("stars", 5), ("rashodka",), ("rashodka",)]),
    ("elite_chest", 3, [("stars", 25), ("stars", 40), ("stars", 10), ("rashodka",), ("rashodka",),
                        ("rashodka",)]),
]

MAIN = 'font="fonts/main.font" texture="fonts/main.png"'
LARGE = 'font="fonts/large.font" texture="fonts/large.png"'
SMALL = 'font="fonts/small.font" texture="fonts/small.png"'
PAPER = "FFF1EAD2"
INK = "FF1E2318"
AMBER = "FFFFD27A"


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


# Pictures ----------------------------------------------------------------------

def sector_path(cx, cy, r, a0, a1):
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    return f"M{cx},{cy} L{x0:.2f},{y0:.2f} A{r},{r} 0 0 1 {x1:.2f},{y1:.2f} Z"


def wheel_face():
    """The disc under the prizes: sectors of khaki and olive, sector 0 from
    east clockwise."""
    h = FACE / 2
    body = ""
    for i in range(SECTORS):
        a0, a1 = i * 360 / SECTORS, (i + 1) * 360 / SECTORS
        fill = c("khaki_light") if i % 2 == 0 else c("khaki")
        body += f'<path d="{sector_path(h, h, h - 1, a0, a1)}" fill="{fill}"/>'
    body += f'<circle cx="{h}" cy="{h}" r="{h - 1}" fill="url(#shade)"/>'
    defs = rad("shade", [(0, "white", 0.0), (0.7, "white", 0.0), (1, "ink", 0.25)], 0.5, 0.5, 0.5)
    return svg(FACE, FACE, body, defs)


def wheel_rim():
    """The rim drawn over prizes and arrows: a steel ring with rivets, thin
    spokes between the sectors and an amber hub. Open between the spokes."""
    h = WHEEL / 2
    outer, inner = h - 2, h - 20
    body = (f'<circle cx="{h}" cy="{h}" r="{(outer + inner) / 2}" fill="none" '
            f'stroke="url(#steel)" stroke-width="{outer - inner}"/>'
            f'<circle cx="{h}" cy="{h}" r="{outer}" fill="none" {stroke()}/>'
            f'<circle cx="{h}" cy="{h}" r="{inner}" fill="none" {stroke()}/>')
    for i in range(SECTORS):
        a = math.radians(i * 360 / SECTORS)
        x0, y0 = h + 30 * math.cos(a), h + 30 * math.sin(a)
        x1, y1 = h + inner * math.cos(a), h + inner * math.sin(a)
        body += (f'<line x1="{x0:.2f}" y1="{y0:.2f}" x2="{x1:.2f}" y2="{y1:.2f}" '
                 f'stroke="{c("ink")}" stroke-width="3" stroke-linecap="round"/>')
        ra = math.radians(i * 360 / SECTORS + 15)
        rx, ry = h + (outer + inner) / 2 * math.cos(ra), h + (outer + inner) / 2 * math.sin(ra)
        body += f'<circle cx="{rx:.2f}" cy="{ry:.2f}" r="3" fill="{c("steel_light")}" {stroke(1)}/>'
    body += (f'<circle cx="{h}" cy="{h}" r="28" fill="url(#hub)" {stroke()}/>'
             f'<circle cx="{h}" cy="{h}" r="9" fill="{c("signal_dark")}" {stroke(1.5)}/>')
    defs = (lin("steel", [(0, "steel_light"), (1, "steel_dark")], 0, 0, 1, 1)
            + rad("hub", [(0, "signal_light"), (1, "signal_dark")]))
    return svg(WHEEL, WHEEL, body, defs)


def arrow():
    """A pointer lying outside the rim, its tip (left end) at the rim."""
    body = (f'<path d="M2,12 L20,2 L20,8 L46,8 L46,16 L20,16 L20,22 Z" fill="url(#a)" '
            f'{stroke()}/>')
    defs = lin("a", [(0, "alert"), (1, "alert_dark")], 0, 0, 0, 1)
    return svg(48, 24, body, defs)


def render(svg_path, png_path):
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    subprocess.run(["rsvg-convert", "-o", png_path, svg_path], check=True)
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", png_path], check=True)


# Layouts -----------------------------------------------------------------------

def button(tag, x, y, size, colour, caption, text_colour, extra="", element="button"):
    w, h = {"medium": (160, 48), "large": (224, 64)}[size]
    base = f"ui/button_{size}_{colour}"
    opening = f'<{element} tag="{tag}" deep="4">' if element == "button" else f'<{element} deep="4">'
    return (f'  {opening}\n    <button>\n'
            f'      <out texture="{base}_normal.png" rect="0,0,{w},{h}" position="{x},{y}"/>\n'
            f'      <pressed texture="{base}_pressed.png" rect="0,0,{w},{h}" position="{x},{y}"/>\n'
            f'      <disabled texture="{base}_disabled.png" rect="0,0,{w},{h}" position="{x},{y}"/>\n'
            f'    </button>\n'
            f'    <caption {MAIN} localized="1" string="{caption}" align="0" position="{w // 2},{h // 2 + 9}"'
            f' color="{text_colour}"/>\n'
            f'{extra}    <sounds click="sounds/click.ogg"/>\n  </{element}>\n')


def tab(tag, x, caption):
    y = 96
    sprites = ""
    for group, look in ((0, "normal"), (1, "active")):
        inner = (f'<out texture="ui/tab_{look}.png" rect="0,0,144,44" position="{x},{y}"/>'
                 f'<pressed texture="ui/tab_{look}.png" rect="0,0,144,44" position="{x},{y + 2}"/>'
                 f'<disabled texture="ui/tab_disabled.png" rect="0,0,144,44" position="{x},{y}"/>')
        sprites += inner if group == 0 else f'\n      <group group_id="1">{inner}</group>'
    return (f'  <button_ex tag="{tag}" deep="3">\n    <button>{sprites}\n    </button>\n'
            f'    <caption {MAIN} localized="1" string="{caption}" align="0" position="72,35"'
            f' color="{PAPER}"/>\n    <sounds click="sounds/click.ogg"/>\n  </button_ex>\n')


def card_back(w, h):
    return (f'    <tiled_image tag="background" deep="2" texture="ui/inset.png" rect="0,0,48,48"'
            f' tile_size="16,16" extents="{w},{h}" tiles_count="{(w - 32) // 16},{(h - 32) // 16}"/>\n')


def pack(key, amount, currency):
    icon = "coins" if currency == "coins" else "star"
    w, h = 208, 240
    return (f'   <btn_buy tag="{key}" purchase_key="{key}" deep="3" size="{w},{h}" hotspot="0,0" all_children_relative="1">\n'
            + card_back(w, h)
            + f'    <image tag="icon" deep="3" texture="icons/{icon}.png" rect="0,0,48,48" position="80,20"/>\n'
            f'    <text tag="kind" deep="3" {SMALL} localized="1" string="bank.pack.{currency}"'
            f' align="0" position="104,88" color="{PAPER}"/>\n'
            f'    <text tag="no_ads" deep="3" {SMALL} localized="1" string="bank.no_ads" align="0"'
            f' position="104,222" color="{AMBER}"/>\n'
            f'    <button_ex tag="buy" deep="3">\n      <button>\n'
            f'        <out texture="ui/button_medium_signal_normal.png" rect="0,0,160,48" position="24,160"/>\n'
            f'        <pressed texture="ui/button_medium_signal_pressed.png" rect="0,0,160,48" position="24,160"/>\n'
            f'        <disabled texture="ui/button_medium_signal_disabled.png" rect="0,0,160,48" position="24,160"/>\n'
            f'      </button>\n'
            f'      <caption {MAIN} localized="0" string="" align="0" position="80,33" color="{INK}">\n'
            f'        <amount {LARGE} localized="0" string="{amount}" align="0" position="80,-36"'
            f' color="{AMBER}"/>\n'
            f'      </caption>\n'
            f'      <sounds click="sounds/click.ogg"/>\n    </button_ex>\n'
            f'   </btn_buy>\n')


def offer(index, kind, amount, paid, gained):
    w, h = 208, 240
    return (f'   <conversion tag="offer_{index}" type="{kind}" deep="3" size="{w},{h}" hotspot="0,0" all_children_relative="1">\n'
            + card_back(w, h)
            + f'    <text tag="title" deep="3" {SMALL} localized="1" string="bank.conversion.{kind}"'
            f' align="0" position="104,34" color="{PAPER}"/>\n'
            f'    <image tag="paid" deep="3" texture="icons/{paid}.png" rect="0,0,48,48" position="24,56"/>\n'
            f'    <image tag="to" deep="3" texture="icons/arrow_right.png" rect="0,0,48,48" position="80,56"/>\n'
            f'    <image tag="gained" deep="3" texture="icons/{gained}.png" rect="0,0,48,48" position="136,56"/>\n'
            f'    <convertion_button tag="convert" from="{amount}" deep="3">\n      <button>\n'
            f'        <out texture="ui/button_medium_signal_normal.png" rect="0,0,160,48" position="24,176"/>\n'
            f'        <pressed texture="ui/button_medium_signal_pressed.png" rect="0,0,160,48" position="24,176"/>\n'
            f'        <disabled texture="ui/button_medium_signal_disabled.png" rect="0,0,160,48" position="24,176"/>\n'
            f'      </button>\n'
            f'      <caption {MAIN} localized="0" string="" align="0" position="80,33" color="{INK}">\n'
            f'        <gives {LARGE} localized="0" string="" align="0" position="136,-40" color="{AMBER}"/>\n'
            f'      </caption>\n'
            f'      <sounds click="sounds/click.ogg"/>\n    </convertion_button>\n'
            f'   </conversion>\n')


def slider(tag, scheme, padding, delta):
    return (f'   <{tag} icons_scheme="{scheme}" icons_padding="{padding}" icons_delta="{delta}" anchor="0"'
            f' page_width="1024" slider_speed="3000" slider_threshold="100">\n'
            f'     <page_marker position_y="640" delta="32">\n'
            f'       <marker texture="ui/page_dot.png" rect="0,0,24,24" frames="2" hotspot="12,12"/>\n'
            f'     </page_marker>\n   </{tag}>\n')


def hint(key):
    return (f'   <text tag="hint" deep="3" {MAIN} localized="1" string="{key}" align="0"'
            f' position="512,184" color="{PAPER}"/>\n')


def bank_layout():
    buy = ("  <buy_page deep=\"3\" size=\"1024,768\" hotspot=\"0,0\" all_children_relative=\"1\">\n"
           + slider("buy_slider", "4,1", "224,0", "72,232") + hint("bank.buy.hint")
           + "".join(pack(k, a, cur) for k, _, a, cur in PACKS) + "  </buy_page>\n")
    conversion = ("  <conversion_page deep=\"3\" size=\"1024,768\" hotspot=\"0,0\" all_children_relative=\"1\">\n"
                  + slider("convertion_slider", "4,1", "224,0", "72,232") + hint("bank.conversion.hint")
                  + "".join(offer(i, *o) for i, o in enumerate(OFFERS)) + "  </conversion_page>\n")
    free = ("  <free_page deep=\"3\" size=\"1024,768\" hotspot=\"0,0\" all_children_relative=\"1\">\n"
            + slider("supply_slider", "2,3", "472,112", "276,264") + hint("bank.free.hint")
            + f'   <text tag="no_free" deep="3" {MAIN} localized="1" string="bank.no_free" align="0"'
            f' position="512,400" color="{PAPER}"/>\n  </free_page>\n')
    notice = (f'  <noenable deep="8" fullscreen="0" size="1024,768" hotspot="0,0" all_children_relative="1">\n'
              f'   <tiled_image tag="panel" deep="10" texture="ui/panel.png" rect="0,0,96,96" tile_size="32,32"'
              f' extents="448,224" tiles_count="12,5" position="288,272"/>\n'
              f'   <text tag="text" deep="11" {MAIN} localized="1" string="bank.noenable.text" align="0"'
              f' position="512,352" color="{PAPER}"/>\n'
              + button("ok", 432, 408, "medium", "signal", "bank.ok", INK).replace("\n  ", "\n   ")
              .replace('  <button tag', '   <button tag', 1)
              + "  </noenable>\n")
    return (
        '<?xml version="1.0" encoding="utf-8"?>\n'
        "<!-- The bank on 1024 x 768: the player's stars (left) and coins (right), the\n"
        "     three tabs under the title (only \"Trade\" shows until a page asks for\n"
        "     the others), the badge of unseen free rewards on the \"Free\" tab, the\n"
        "     tutorial's pointer above it, the three pages (4 cards a page on the buy and\n"
        "     trade pages, 2 x 3 reward cards on the free page; each slider's row pages\n"
        "     to the right by a drag) and the close button. \"noenable\" is the small\n"
        "     notice the bank may show. -->\n"
        '<bank fullscreen="1" size="1024,768" hotspot="0,0" all_children_relative="1">\n'
        '  <tiled_image tag="panel" deep="1" texture="ui/panel.png" rect="0,0,96,96" tile_size="32,32"'
        ' extents="1024,768" tiles_count="30,22"/>\n'
        '  <tiled_image tag="ribbon" deep="2" texture="ui/title_ribbon.png" rect="0,0,96,48"'
        ' tile_size="32,48" extents="320,48" tiles_count="8,1" position="352,24"/>\n'
        f'  <text tag="title" deep="3" {LARGE} localized="1" string="bank.title" align="0"'
        f' position="512,66" color="{INK}"/>\n'
        '  <image tag="stars_icon" deep="3" texture="icons/star.png" rect="0,0,48,48" position="40,28"/>\n'
        f'  <animated_text tag="info_stars" deep="3" {LARGE} localized="0" string="0" align="1"'
        f' position="96,66" color="{PAPER}" speed="0.5"/>\n'
        '  <image tag="coins_icon" deep="3" texture="icons/coins.png" rect="0,0,48,48" position="832,28"/>\n'
        f'  <animated_text tag="info_coins" deep="3" {LARGE} localized="0" string="0" align="1"'
        f' position="888,66" color="{PAPER}" speed="0.5"/>\n'
        + tab("buy", 272, "bank.tab.buy") + tab("conversion", 440, "bank.tab.conversion")
        + tab("free", 608, "bank.tab.free")
        + '  <image tag="number_back" deep="5" texture="ui/counter_back.png" rect="0,0,28,28"'
        ' position="738,84"/>\n'
        f'  <text tag="number" deep="6" {SMALL} localized="0" string="0" align="0" position="752,104"'
        f' color="{INK}"/>\n'
        '  <image tag="tutorial_glow_effect" deep="6" texture="icons/arrow_down.png" rect="0,0,48,48"'
        ' position="656,44"/>\n'
        + buy + conversion + free
        + button("close", 432, 680, "medium", "olive", "bank.close", PAPER)
        + notice + "</bank>\n")


def purchases():
    items = ""
    for key, price, amount, currency in PACKS:
        for product in (key, key + "_b"):
            items += (f'    <item purchase_key="{product}" default_price="{price}" amount="{amount}"'
                      f' currency="{currency}"/>\n')
    for product, price in BEGINNERS_PACK:
        items += f'    <item purchase_key="{product}" default_price="{price}" amount="1" currency="coins"/>\n'
    group = "".join(f'      <key src="{k}" dst="{k}_b"/>\n' for k, *_ in PACKS)
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            "<!-- Everything sold as a package: its product key, the price shown, the amount\n"
            "     and its currency. A layout's key goes through the player's payments group\n"
            "     (\"B\" unless the settings name another), which may send it to a product\n"
            "     of its own. -->\n"
            f"<purchases>\n  <payments>\n{items}  </payments>\n"
            f'  <groups>\n    <group group="A">\n'
            f'      <key src="{BEGINNERS_PACK[0][0]}" dst="{BEGINNERS_PACK[1][0]}"/>\n    </group>\n'
            f'    <group group="B">\n{group}    </group>\n  </groups>\n</purchases>\n')


def roulette_layout():
    h = WHEEL // 2
    arrows = ""
    for name, low, high, slow, clockwise in (("a_first", 540, 900, 240, 1), ("b_second", 480, 840, 220, 0),
                                             ("c_third", 600, 960, 260, 1)):
        arrows += (f'      <{name} min_arrow_speed="{low}" max_arrow_speed="{high}" slow_coof="{slow}"'
                   f' clockwise="{clockwise}">\n'
                   f'        <image texture="shop_extended/roulette/arrow.png" rect="0,0,48,24" anchor="4"'
                   f' position="0,0"/>\n      </{name}>\n')
    spin = button("spin", 400, 664, "large", "signal", "roulette.spin", INK, element="btnrunroulette")
    return (
        '<?xml version="1.0" encoding="utf-8"?>\n'
        "<!-- The chest roulette on 1024 x 768. \"roulette_back\" is the dialog: the\n"
        "     panel, the title, the wheel's coloured face (centred on the screen) and\n"
        "     the close button. \"roulette\" is the wheel: 12 sectors, the prizes\n"
        f"     {PRIZE_RADIUS} px from the centre, the rim drawn over them (its half width is\n"
        "     the arrows' radius), up to three arrows and the spin button. -->\n"
        "<roulette_dialog>\n"
        '  <roulette_back fullscreen="1" size="1024,768" hotspot="0,0" all_children_relative="1">\n'
        '    <tiled_image tag="panel" deep="1" texture="ui/panel.png" rect="0,0,96,96" tile_size="32,32"'
        ' extents="1024,768" tiles_count="30,22"/>\n'
        '    <tiled_image tag="ribbon" deep="2" texture="ui/title_ribbon.png" rect="0,0,96,48"'
        ' tile_size="32,48" extents="384,48" tiles_count="10,1" position="320,24"/>\n'
        f'    <text tag="title" deep="3" {LARGE} localized="1" string="roulette.title" align="0"'
        f' position="512,66" color="{INK}"/>\n'
        f'    <text tag="hint" deep="3" {SMALL} localized="1" string="roulette.hint" align="0"'
        f' position="512,118" color="{PAPER}"/>\n'
        f'    <image tag="face" deep="2" texture="shop_extended/roulette/wheel_face.png"'
        f' rect="0,0,{FACE},{FACE}" position="{512 - FACE // 2},{384 - FACE // 2}"/>\n'
        + button("close", 832, 680, "medium", "olive", "roulette.close", PAPER).replace("\n", "\n  ")
        .replace("  <button tag", "    <button tag", 1).rstrip(" ")
        + "  </roulette_back>\n"
        f'  <roulette distance_to_sectors="{PRIZE_RADIUS}" sectors_count="{SECTORS}">\n'
        + spin
        + f'    <image texture="shop_extended/roulette/wheel.png" rect="0,0,{WHEEL},{WHEEL}"'
        f' hotspot="{h},{h}" anchor="4" position="0,0"/>\n'
        f"    <arrows>\n{arrows}    </arrows>\n  </roulette>\n</roulette_dialog>\n")


def chests():
    body = ""
    for name, arrow_count, prizes in CHESTS:
        body += f'    <{name} arrows="{arrow_count}">\n'
        for i, prize in enumerate(prizes):
            tag = f"p{i}"
            if prize[0] == "stars":
                body += f'      <{tag} name="stars" star_count="{prize[1]}"/>\n'
            else:
                body += f'      <{tag} name="rashodka"/>\n'
        body += f"    </{name}>\n"
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            "<!-- What each chest puts on the roulette wheel: how many arrows spin and its\n"
            "     prizes (\"stars\" with \"star_count\", or \"rashodka\": one repair supply),\n"
            "     each on a sector of its own; and the pictures of the two kinds of prize. -->\n"
            f"<chests_and_prizes>\n  <chests>\n{body}  </chests>\n"
            "  <sprites>\n"
            '    <stars texture="icons/star.png" rect="0,0,48,48" hotspot="24,24" anchor="4"/>\n'
            '    <repair texture="icons/repair.png" rect="0,0,48,48" hotspot="24,24" anchor="4"/>\n'
            "  </sprites>\n</chests_and_prizes>\n")


def save(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(root, pictures=True):
    """Writes the pictures (unless `pictures` is false: the layouts need no
    art tools), the layouts and the missing texts."""
    for name, text in (("wheel", wheel_rim()), ("wheel_face", wheel_face()), ("arrow", arrow())):
        if not pictures:
            break
        source = os.path.join(root, "art/roulette", name + ".svg")
        write(source, text)
        render(source, os.path.join(root, "data/shop_extended/roulette", name + ".png"))
    data = os.path.join(root, "data")
    save(os.path.join(data, "bank/bank.xml"), bank_layout())
    save(os.path.join(data, "common/purchases.xml"), purchases())
    save(os.path.join(data, "shop_extended/roulette/roulette.xml"), roulette_layout())
    save(os.path.join(data, "shop_extended/roulette/chests_and_prizes.xml"), chests())
    path = os.path.join(data, "sys/strings.xml")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    add = "".join(f"  <String><text>{k}</text><translation>{esc(v)}</translation></String>\n"
                  for k, v in STRINGS if f"<text>{k}</text>" not in text)
    if add:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace("</Strings>", add + "</Strings>"))


if __name__ == "__main__":
    # gen_bank.py [root] [--layouts-only]
    args = [a for a in sys.argv[1:] if a != "--layouts-only"]
    main(args[0] if args else ".", pictures="--layouts-only" not in sys.argv[1:])
