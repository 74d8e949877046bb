#!/usr/bin/env python3
"""Writes the shop's layout, data/shop_extended/shop_extended_view.xml.

The towers column is laid out per world from the bundled upgrade trees
(data/game/towers_hierarchy.xml): one upgrade page per tower type, one level
button per tree level (named by the level's "icon_name"), the root at the top
and its two branches below. Everything else is the shop's frame: stars, tabs,
close and continue, and the three lock overlays. Pictures come from the UI
kit and the icon atlas (see art/STYLE.md); texts of the frame are string
keys, the level texts are written here.

Usage: gen_shop_layout.py <repository root>
"""
import os
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import quoteattr

LAYOUT = "data/shop_extended/shop_extended_view.xml"
TREES = "data/game/towers_hierarchy.xml"
PERKS = "data/common/perks.xml"

INK = "FF1E2318"
PAPER_TEXT = "FFF1EAD2"
PALE = "FFE4D8AE"
GOLD = "FFFFD27A"

# What each tower line is, by the root's icon name; a branch's texts by its own.
LEVEL_TEXTS = {
    "machine_gun": ("Machine gun", "A quick gun nest that cuts down infantry."),
    "machine_gun_heavy": ("Heavy machine gun", "Heavier rounds that also pierce light armour."),
    "machine_gun_twin": ("Twin machine gun", "Two barrels: twice the lead in the air."),
    "radar": ("Radar", "A control tower whose fighters chase enemy aircraft."),
    "radar_long": ("Long-range radar", "Sees aircraft from further away."),
    "radar_wing": ("Fighter wing", "More fighters in the air at once."),
    "cannon": ("Field cannon", "Slow shells that crack open tanks."),
    "cannon_heavy": ("Heavy cannon", "A bigger bore: tanks stop for good."),
    "cannon_long": ("Long cannon", "A long barrel that reaches further down the road."),
    "rocket": ("Rocket launcher", "Rockets that chase aircraft out of the sky."),
    "rocket_salvo": ("Salvo launcher", "A whole salvo at once over the road."),
    "rocket_air": ("Flak rockets", "Rockets tuned for anything that flies."),
    "engineer": ("Engineer post", "Sappers that slow the enemy with obstacles."),
    "engineer_wire": ("Barbed wire", "Wire that holds infantry in place."),
    "engineer_hedgehog": ("Tank traps", "Steel hedgehogs that stop vehicles."),
}
SUBLEVEL_NOTES = [
    "Locked: buy the level above first.",
    "First rank: sharper aim.",
    "Second rank: faster fire.",
    "Top rank: the best this level gets.",
]

# Screen places (the shop is laid out on the 1024 x 768 screen).
TREE_ORIGIN = (176, 152)
TREE_SIZE = (440, 480)
LEVEL_PLACES = [(372, 212), (262, 452), (482, 452)]
SELECTORS = ["btntower_a", "btntower_b", "btntower_c", "btntower_d", "btnpacks"]


def attrs(**values):
    return " ".join(f"{k}={quoteattr(str(v))}" for k, v in values.items())


def text(tag, key, position, font="main", color=PAPER_TEXT, align=1, deep=5, localized=1, extra=""):
    return (f'<text {attrs(tag=tag, deep=deep, font=f"fonts/{font}.font", texture=f"fonts/{font}.png", localized=localized, string=key, position=position, align=align, color=color)}{extra}/>')


def sprite_states(prefix, size, position, hotspot=None):
    hot = f' hotspot="{hotspot}"' if hotspot else ""
    w, h = size
    return "".join(
        f'<{state} texture="ui/{prefix}_{look}.png" rect="0,0,{w},{h}" position="{position}"{hot}/>'
        for state, look in (("out", "normal"), ("pressed", "pressed"), ("disabled", "disabled")))


def level_frame_states(position):
    """A level button's states: the frame over the level's icon (see
    tools/art/gen_shop.py), 4 px up and left of the icon."""
    return "".join(
        f'<{state} texture="shop_extended/level_frame_{look}.png" rect="0,0,56,56" '
        f'position="{position}" hotspot="4,4"/>'
        for state, look in (("out", "normal"), ("pressed", "pressed"), ("disabled", "locked")))


def shop_icon(perks, world, name):
    for w in perks.find("worlds"):
        if w.get("world_number") != world:
            continue
        for perk in w.findall("perk"):
            if perk.get("name") == name:
                icon = perk.find("icon_shop")
                return icon.get("texture")
    return "icons/plus.png"


def walk(node):
    yield node
    for child in node.findall("tower"):
        yield from walk(child)


def level_element(node, place):
    name = node.get("icon_name")
    if name not in LEVEL_TEXTS:
        # A level without its own texts would show only the rank note.
        raise SystemExit(f"gen_shop_layout.py: no title and description for tower level '{name}'")
    title, about = LEVEL_TEXTS[name]
    x, y = place
    pos = f"{x},{y}"
    has_branches = bool(node.findall("tower"))
    arrow = ('<arrow texture="shop_extended/branch_arrow.png" rect="0,0,48,48" frames="2" hotspot="-4,-92"/>'
             if has_branches else "")
    return (
        f'<{name} {attrs(title=title, description=about + " " + SUBLEVEL_NOTES[0], description_1=about + " " + SUBLEVEL_NOTES[1], description_2=about + " " + SUBLEVEL_NOTES[2], description_final=about + " " + SUBLEVEL_NOTES[3])} deep="6">'
        f'<button>{level_frame_states(pos)}</button>'
        f'<grayed texture="shop_extended/level_frame_locked.png" rect="0,0,56,56" position="{pos}" hotspot="4,4"/>'
        f'{arrow}'
        f'<sounds click="sounds/click.ogg"/>'
        f'</{name}>')


def tower_page(root):
    levels = list(walk(root))
    places = LEVEL_PLACES + [(0, 0)] * max(0, len(levels) - len(LEVEL_PLACES))
    towers = "".join(level_element(n, p) for n, p in zip(levels, places))
    x, y = TREE_ORIGIN
    w, h = TREE_SIZE
    return (
        f'<page rank_delta="12,56">'
        f'<background deep="4" texture="shop_extended/tree_back.png" rect="0,0,{w},{h}" position="{x},{y}"/>'
        f'<selection texture="shop_extended/level_selection.png" rect="0,0,80,80" hotspot="16,16"/>'
        f'<particles stars="shop_star" icons="shop_unlock"/>'
        f'<towers>{towers}</towers>'
        f'</page>')


def selector(name, index, icon):
    y = 168 + index * 72
    pos = f"96,{y}"
    return (f'<{name} deep="5"><button>'
            f'<out texture="ui/button_square_olive_normal.png" rect="0,0,56,56" position="{pos}">'
            f'<icon texture="{icon}" rect="0,0,48,48" position="4,4"/></out>'
            f'<pressed texture="ui/button_square_olive_pressed.png" rect="0,0,56,56" position="96,{y + 2}">'
            f'<icon texture="{icon}" rect="0,0,48,48" position="4,4"/></pressed>'
            f'<disabled texture="ui/button_square_olive_disabled.png" rect="0,0,56,56" position="{pos}"/>'
            f'</button><sounds click="sounds/click.ogg"/></{name}>')


def tab_button(key, x):
    def states(look_out, look_pressed):
        return (f'<out texture="ui/tab_{look_out}.png" rect="0,0,144,44" position="{x},92"/>'
                f'<pressed texture="ui/tab_{look_pressed}.png" rect="0,0,144,44" position="{x},92"/>'
                f'<disabled texture="ui/tab_disabled.png" rect="0,0,144,44" position="{x},92"/>')
    return (f'<button_ex tag="tab_button" deep="3"><button>{states("normal", "hover")}'
            f'<group group_id="1">{states("active", "active")}</group></button>'
            f'<caption font="fonts/main.font" texture="fonts/main.png" localized="1" string="{key}" '
            f'align="0" position="72,35" color="{PAPER_TEXT}"/>'
            f'<sounds click="sounds/click.ogg"/></button_ex>')


PAGE = 'size="1024,768" anchor="4" all_children_relative="1"'

TARGET_UNITS = [("soldier", "icons/enemy_ground.png"), ("tank_light", "shop_extended/target_tank.png"),
                ("fighter", "icons/enemy_air.png"), ("motorcycle", "shop_extended/target_motorcycle.png")]


def world_element(world, trees, perks):
    number = world.get("world_number")
    roots = world.find("towers").findall("tower")
    icons = [shop_icon(perks, number, r.get("icon_name")) for r in roots]
    selectors = "".join(selector(name, i, icons[i]) for i, name in enumerate(SELECTORS[:len(roots)]))
    # Tower types this world lacks, and the packs selector (no page stands
    # behind it), still get their buttons: empty, with the one (empty) state
    # a button starts in, so they show and load nothing.
    selectors += "".join(f'<{name}><button/></{name}>' for name in SELECTORS[len(roots):])
    pages = "".join(tower_page(r) for r in roots)
    targets = "".join(
        f'<icon enemy_id="{unit}" texture="{tex}" rect="0,0,48,48" position="{648 + i * 56},380"/>'
        for i, (unit, tex) in enumerate(TARGET_UNITS))
    return (
        f'<world world_number="{number}" {PAGE}>'
        f'{tab_button("shop.tab.towers", 64)}'
        f'{text("hits", "shop.hits", "648,368", font="small", color=PALE)}'
        f'{text("rank_label", "shop.rank", "648,464", font="small", color=PALE)}'
        f'{selectors}'
        f'<page_towers>'
        f'<info_title {attrs(deep=5, font="fonts/large.font", texture="fonts/large.png", localized=0, string="", position="648,156", align=1, color=GOLD, size="288,40", auto_scale=1)}/>'
        f'<info_description {attrs(deep=5, font="fonts/main.font", texture="fonts/main.png", localized=0, string="", position="648,206", align=1, color=PAPER_TEXT, multiline=1, size="288,136")}/>'
        f'<info_unavailable {attrs(deep=5, font="fonts/small.font", texture="fonts/small.png", localized=1, string="shop.unavailable", position="648,528", align=1, color=GOLD)}/>'
        f'<info_stars deep="6" delta="34" position="792,476" align="0"/>'
        # A press of Buy the stars do not pay for is answered under the button.
        f'<info_shortfall {attrs(deep=6, font="fonts/small.font", texture="fonts/small.png", localized=1, string="shop.stars_short", position="792,648", align=0, color=GOLD)}/>'
        f'<btn_buy_tower deep="5"><button pressed_offset="0,2">{sprite_states("button_large_signal", (224, 64), "680,552")}</button>'
        f'<price font="fonts/main.font" texture="fonts/main.png" localized="1" string_before="shop.buy" string_after="shop.stars" align="0" position="112,41" color="{INK}"/>'
        f'<sounds click="sounds/click.ogg"/></btn_buy_tower>'
        f'<pages>{pages}</pages>'
        f'<effective_target_icons>{targets}</effective_target_icons>'
        f'</page_towers>'
        f'</world>')


# The collections column: the collection row above the deck row, both
# horizontal lists of 80 x 80 cards 96 px apart inside the shop's inset, and
# the move button between them. Hero cards are per world (art:
# tools/art/gen_hero_cards.py); world 0 is the look of an empty deck slot.
HERO_WORLDS = ("0", "1", "2", "3")
HERO_ART = "shop_extended/heroes"
ROW_X = 96
COLLECTION_Y = 200
DECK_Y = 468
ROW_EXTENTS = "832,112"
# Extra deck slots for sale, in buying order: stars first, then coins.
EXTRA_SLOT_PRICES = [("50", "0"), ("120", "0"), ("0", "300"), ("0", "600")]


def hero_slot_buttons(world):
    look = world if world != "0" else "1"
    return "".join(
        f'<type_{t}><button>'
        f'<out texture="{HERO_ART}/card_w{look}_t{t}_normal.png" rect="0,0,80,80" position="0,0"/>'
        f'<pressed texture="{HERO_ART}/card_w{look}_t{t}_pressed.png" rect="0,0,80,80" position="0,0"/>'
        f'</button><sounds click="sounds/click.ogg"/></type_{t}>' for t in range(4))


def hero_row_world(world, row, y):
    look = world if world != "0" else "1"
    floated = "".join(
        f'<type_{t} texture="{HERO_ART}/float_w{look}_t{t}.png" rect="0,0,80,80" hotspot="40,40"/>'
        for t in range(4))
    settings = ('<slots_settings slots_total="0" slots_in_use="0"/>' if row == "collection"
                else '<slots_settings slots_total="6" slots_in_use="2"/>')
    slider = (f'<slider><button position="0,{118}" length="832" min="0" max="1">'
              '<out texture="ui/slider_thumb_normal.png" rect="0,0,32,32" position="0,118"/>'
              '<pressed texture="ui/slider_thumb_pressed.png" rect="0,0,32,32" position="0,118"/>'
              '</button></slider>')
    lst = (f'<list deep="5" extents="{ROW_EXTENTS}" item_offset="96" position="{ROW_X},{y}" anchor="0" '
           'relative_parent_anchor="0" top_scissors_offset="6" sector_start="45" sector_end="135" '
           f'distance_to_change_list_state="12" distance_to_drop="56">{slider}'
           f'<selected_item texture="{HERO_ART}/card_selected.png" rect="0,0,88,88" position="-4,-4"/></list>')
    body = (settings + lst
            + f'<floated_slot><background texture="{HERO_ART}/float_empty.png" rect="0,0,80,80" hotspot="40,40"/>'
            + f'<slots>{floated}</slots></floated_slot>'
            + '<tower_icon_proto rank_delta="4,52" rank_icon_delta="16,14" slot_size="80,80">'
            + f'<slot texture="{HERO_ART}/slot_empty.png" rect="0,0,80,80"/></tower_icon_proto>'
            + f'<slots>{hero_slot_buttons(world)}</slots>'
            + f'<back texture="{HERO_ART}/card_back.png" rect="0,0,80,96" position="0,0"/>')
    if row == "collection":
        body += text("caption", "shop.heroes.collection", f"{ROW_X},{y - 12}", color=PALE).replace(
            "<text ", "<caption ", 1)
    else:
        prices = "".join(f'<slot_{i} price_stars="{stars}" price_coins="{coins}"/>'
                         for i, (stars, coins) in enumerate(EXTRA_SLOT_PRICES))

        def state(group, icon):
            # The currency stands above the price tag; the lock fills the plate.
            size = "40,40" if icon != "lock" else "48,48"
            where = "20,4" if icon != "lock" else "16,6"
            extra = (f'<icon texture="icons/{icon}.png" rect="0,0,48,48" sprite_size="{size}" '
                     f'position="{where}"/>' if icon else "")
            # A locked slot is greyed in every state, as in the briefing and
            # on the towers bar: the disabled plate under the lock.
            plate = "disabled" if icon == "lock" else "normal"
            pressed = "disabled" if icon == "lock" else "pressed"
            sets = (f'<out texture="{HERO_ART}/extra_slot_{plate}.png" rect="0,0,80,80" position="0,0">{extra}</out>'
                    f'<pressed texture="{HERO_ART}/extra_slot_{pressed}.png" rect="0,0,80,80" position="0,{0 if icon == "lock" else 2}">{extra}</pressed>'
                    f'<disabled texture="{HERO_ART}/extra_slot_disabled.png" rect="0,0,80,80" position="0,0">{extra}</disabled>')
            # The button's own sets are state 0; the others are groups.
            return sets if group == "0" else f'<group group_id="{group}">{sets}</group>'

        body += ('<additional_slot>'
                 f'<slot><button pressed_offset="0,0">{state("0", "star")}{state("1", "coin")}{state("2", "lock")}</button>'
                 # The price's dark steel tag, as on the towers bar, drawn after the glow.
                 '<price_tag texture="ui/price_back_normal.png" rect="0,0,96,32" sprite_size="60,26" position="10,45"/>'
                 f'<caption font="fonts/main.font" texture="fonts/main.png" localized="0" string="" align="0" position="40,73" color="{PAPER_TEXT}"/>'
                 '<sounds click="sounds/click.ogg"/></slot>'
                 f'<slots_settings><additional_slots>{prices}</additional_slots></slots_settings>'
                 '</additional_slot>')
    return f'<world world_number="{world}">{body}</world>'


def collections_column():
    """The page's own widgets, then the two rows' elements."""
    move_states = "".join(
        (f'<group group_id="{g}">' if g != "0" else "")
        + f'<out texture="ui/button_square_olive_normal.png" rect="0,0,56,56" position="484,352"><arrow texture="{HERO_ART}/arrow_{d}.png" rect="0,0,32,32" position="12,10"/></out>'
        f'<pressed texture="ui/button_square_olive_pressed.png" rect="0,0,56,56" position="484,354"><arrow texture="{HERO_ART}/arrow_{d}.png" rect="0,0,32,32" position="12,13"/></pressed>'
        f'<disabled texture="ui/button_square_olive_disabled.png" rect="0,0,56,56" position="484,352"/>'
        + ('</group>' if g != "0" else "") for g, d in (("0", "up"), ("1", "down")))
    move = (f'<button_ex tag="move" deep="6"><button>{move_states}</button>'
            '<sounds click="sounds/click.ogg"/></button_ex>')
    rows = "".join(
        f'<hero_{row}><worlds>{"".join(hero_row_world(w, row, y) for w in HERO_WORLDS)}</worlds></hero_{row}>'
        for row, y in (("collection", COLLECTION_Y), ("deck", DECK_Y)))
    return (text("move_label", "shop.heroes.move", "512,430", font="small", color=PALE, align=0)
            # Why the grey move button moves nothing, beside it after a press
            # (the page shows one of them for a few seconds).
            + text("move_why_none", "shop.heroes.move_none", "556,386", font="small", color=GOLD)
            + text("move_why_full", "shop.heroes.move_full", "556,386", font="small", color=GOLD)
            + text("deck_title", "shop.heroes.deck", f"{ROW_X},{DECK_Y - 12}", color=PALE)
            + text("note", "shop.collections.note", "512,628", font="small", color=PALE, align=0)
            + move + rows)


def overlay(number, key):
    return (f'<overlay_{number} {PAGE}>'
            f'<image tag="veil" deep="20" texture="ui/camo_tile.png" rect="0,0,128,128" color="CC0E120C" sprite_size="896,512" position="64,136"/>'
            f'<image tag="lock" deep="21" texture="icons/lock.png" rect="0,0,48,48" position="488,320"/>'
            + text("note", key, "512,410", font="main", color=PAPER_TEXT, align=0, deep=21)
            + f'</overlay_{number}>')


# The supplies column: one card per supply, in type order, four by two on a
# page of the slider. Cards are 208 x 224 with their children placed from the
# card's top-left corner.
SUPPLIES = ["auto_repair", "resurrection", "security_strike", "god_hand", "freeze",
            "level_up_to_max", "newby_chest", "warrior_chest", "veteran_chest", "elite_chest"]
SUPPLY_CARD = (208, 224)


def supply_card(name):
    w, h = SUPPLY_CARD
    icon = 'rect="0,0,64,64" position="72,40"'
    return (
        f'<suppl {attrs(tag=name, type=name, on_unlock_explosion="shop_unlock", color="FFFFFFFF", add_color="00000000")} '
        f'deep="4" size="{w},{h}" hotspot="0,0" all_children_relative="1">'
        f'<image tag="supply_back" deep="4" texture="shop_extended/supplies/card_back.png" rect="0,0,{w},{h}"/>'
        + text("title", f"shop.supply.{name}", "104,30", font="small", color=INK, align=0, deep=5)
        # The owned count's badge goes with the coloured icon: a locked card
        # shows neither.
        + f'<union tag="supply_icon" deep="5" size="{w},{h}" hotspot="0,0" all_children_relative="1">'
        f'<image tag="icon" deep="5" texture="shop_extended/supplies/{name}.png" {icon}/>'
        f'<image tag="count_back" deep="6" texture="ui/counter_back.png" rect="0,0,28,28" position="124,84"/>'
        f'</union>'
        f'<image tag="gray_supply_icon" deep="5" texture="shop_extended/supplies/{name}_gray.png" {icon}/>'
        + text("number_text", "", "138,104", font="small", color=INK, align=0, deep=7, localized=0)
        + f'<image tag="coin" deep="5" texture="icons/coin.png" rect="0,0,48,48" position="40,108"/>'
        + text("price_text", "shop.supply.free", "96,141", font="main", color=INK, align=1, deep=5)
        + f'<button_ex tag="buy" deep="5"><button pressed_offset="0,2">'
        f'{sprite_states("button_medium_signal", (160, 48), "24,164")}</button>'
        f'<caption font="fonts/main.font" texture="fonts/main.png" localized="1" string="shop.supply.buy" '
        f'align="0" position="80,33" color="{INK}"/>'
        f'<sounds click="sounds/click.ogg"/></button_ex>'
        f'</suppl>')


def supplies_column():
    """The "supplies" column: its tab, the slider's settings (with its page
    dots) and the ten supply cards."""
    slider = ('<supply_slider icons_scheme="4,2" icons_padding="224,240" icons_delta="72,152" anchor="0" '
              'page_width="1024" slider_speed="3000" slider_threshold="100">'
              '<page_marker position_y="636" delta="32">'
              '<marker texture="ui/page_dot.png" rect="0,0,24,24" frames="2" hotspot="12,12"/>'
              '</page_marker></supply_slider>')
    cards = "".join(supply_card(name) for name in SUPPLIES)
    return f'<shop_column type="supplies" {PAGE}>{tab_button("shop.tab.supplies", 520)}{slider}{cards}</shop_column>'


def main(root):
    trees = ET.parse(os.path.join(root, TREES)).getroot()
    perks = ET.parse(os.path.join(root, PERKS)).getroot()
    worlds = "".join(world_element(w, trees, perks) for w in trees.find("worlds"))
    stars = ('<image tag="star_icon" deep="3" texture="icons/star.png" rect="0,0,48,48" position="64,36"/>'
             f'<info_stars {attrs(tag="info_stars", deep=4, font="fonts/large.font", texture="fonts/large.png", localized=0, string="", position="120,72", align=1, color=GOLD, speed="0.5")}/>')
    frame = (
        f'<image tag="veil" deep="0" texture="ui/camo_tile.png" rect="0,0,128,128" color="AA000000" sprite_size="1024,768" position="0,0"/>'
        f'<tiled_image tag="panel" deep="1" texture="ui/panel.png" rect="0,0,96,96" tile_size="32,32" extents="960,704" tiles_count="28,20" position="32,24"/>'
        f'<tiled_image tag="inset" deep="2" texture="ui/inset.png" rect="0,0,48,48" tile_size="16,16" extents="896,512" tiles_count="54,30" position="64,136"/>'
        f'<tiled_image tag="title_ribbon" deep="2" texture="ui/title_ribbon.png" rect="0,0,96,48" tile_size="32,48" extents="320,48" tiles_count="8,1" position="352,12"/>'
        # The banner stands clear of the screen's top edge, the title inside it.
        + text("title", "shop.title", "512,56", font="large", color=INK, align=0, deep=3)
        + stars
        + f'<button tag="close" deep="4"><button>{sprite_states("button_medium_olive", (160, 48), "800,664")}</button>'
        f'<caption font="fonts/main.font" texture="fonts/main.png" localized="1" string="shop.close" align="0" position="80,33" color="{PAPER_TEXT}"/>'
        f'<sounds click="sounds/click.ogg"/></button>'
        f'<button_ex tag="continue" deep="4"><button>{sprite_states("button_medium_signal", (160, 48), "624,664")}</button>'
        f'<caption font="fonts/main.font" texture="fonts/main.png" localized="1" string="shop.continue" align="0" position="80,33" color="{INK}"/>'
        f'<sounds click="sounds/click.ogg"/></button_ex>')
    columns = (
        f'<shop_column type="towers"><worlds>{worlds}</worlds></shop_column>'
        f'<shop_column type="collections" {PAGE}>{tab_button("shop.tab.heroes", 216)}'
        + collections_column() + '</shop_column>'
        f'<shop_column type="base_upgrades" {PAGE}>{tab_button("shop.tab.base", 368)}</shop_column>')
    # The shop itself makes no page for the supplies column; its element is
    # there for whoever builds the column.
    columns += supplies_column()
    body = (
        '<?xml version="1.0" encoding="utf-8"?>\n'
        '<!-- Made by tools/art/gen_shop_layout.py from the upgrade trees; do not edit.\n'
        '     The shop: "shop_back" is the dialog (stars, tabs, close and continue)\n'
        '     with its tabbed control of columns; the towers column has one layout\n'
        '     per world; "locked_states" are the overlays 1 to 3 over a locked\n'
        '     column. -->\n'
        '<shop_extended_view>'
        f'<shop_back size="1024,768" anchor="4" all_children_relative="1" fullscreen="0">{frame}'
        f'<tab_control deep="3" {PAGE}>{columns}</tab_control>'
        '</shop_back>'
        '<locked_states>'
        + overlay(1, "shop.locked.soon") + overlay(2, "shop.locked.battle") + overlay(3, "shop.locked.lesson")
        + '</locked_states>'
        '</shop_extended_view>\n')
    # One element a line keeps the file readable and its diffs small.
    pretty = body.replace("><", ">\n<")
    with open(os.path.join(root, LAYOUT), "w", encoding="utf-8") as out:
        out.write(pretty)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
