"""The data of the message center and the timed offers: the message center's
layout with one message layout per event name
(data/message_center/message_center.xml), its button
(data/message_center/message_center_button.xml), the share-with-friends
dialog (data/bank/share_with_friends.xml) and the offers
(data/actions/actions.xml); their texts are added to data/sys/strings.xml
when missing. Run by tools/make_data art; the files are committed.
"""

import os
import sys

root = (sys.argv[1] if len(sys.argv) > 1 else ".") + "/data"
strings = []


def esc(t):
    return t.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")


def text(tag, key, value, x, y, font="small", colour="FFE4D8AE", align=1, deep=3, extra=""):
    """A text widget; value is its English text, stored under key."""
    if key:
        strings.append((key, value))
        source = f'localized="1" string="{key}"'
    else:
        source = f'localized="0" string="{esc(value)}"'
    return (f'      <text tag="{tag}" deep="{deep}" font="fonts/{font}.font" texture="fonts/{font}.png"\n'
            f'            {source} position="{x},{y}" align="{align}" color="{colour}"{extra}/>\n')


def image(tag, texture, x, y, size=48, deep=3, extra=""):
    return (f'      <image tag="{tag}" deep="{deep}" texture="{texture}" rect="0,0,{size},{size}"'
            f' position="{x},{y}"{extra}/>\n')


def button(tag, kind, x, y, icon=None, caption=None, deep=3):
    """A square icon button (56 x 56) or a medium captioned one (160 x 48)."""
    w, h = (56, 56) if kind.startswith("square") else (160, 48)
    states = "".join(f'          <{s} texture="ui/button_{kind}_{p}.png" rect="0,0,{w},{h}" position="{x},{y}"/>\n'
                     for s, p in (("out", "normal"), ("pressed", "pressed"), ("disabled", "disabled")))
    out = f'      <button tag="{tag}" deep="{deep}">\n        <button>\n{states}        </button>\n'
    if caption:
        key, value = caption
        strings.append((key, value))
        ink = "FF1E2318" if "signal" in kind else "FFF1EAD2"
        out += (f'        <caption font="fonts/main.font" texture="fonts/main.png" localized="1" string="{key}"\n'
                f'                 align="0" position="{w // 2},33" color="{ink}"/>\n')
    out += '        <sounds click="sounds/click.ogg"/>\n      </button>\n'
    if icon:
        out += image(f"{tag}_icon", f"icons/{icon}.png", x + 4, y + 2, deep=deep + 1)
    return out


# One message of the list: a 576 x 96 card laid out from its top-left corner.
CARD_W, CARD_H, CARD_STEP = 576, 96, 104


def card(name, icon, title, description, action=None, controls=""):
    attrs = f' action="{action}"' if action else ""
    return (f'    <{name} size="{CARD_W},{CARD_H}" hotspot="0,0" all_children_relative="1"{attrs}>\n'
            f'      <tiled_image tag="background" deep="2" texture="ui/inset.png" rect="0,0,48,48"\n'
            f'                   tile_size="16,16" extents="{CARD_W},{CARD_H}" tiles_count="34,4"/>\n'
            + image("message_icon", f"icons/{icon}.png", 16, 24)
            + text("title", f"message.{name}.title", title, 80, 36, font="main", colour="FFF1EAD2")
            + text("description", f"message.{name}.text", description, 80, 66)
            + controls + f'    </{name}>\n')


def offer_controls():
    """The get button, the amount and the check mark of a free offer."""
    return (button("get", "square_signal", 496, 20, icon="plus")
            + text("amount", None, "", 416, 66, colour="FFFFD27A")
            + image("check_box", "icons/check.png", 500, 24, deep=4))


FREE_OFFERS = [("daily_ration", "star", "Daily ration", "Ten stars every day."),
               ("supply_drop", "coins", "Supply drop", "Fifty coins twice a day."),
               ("welcome_aboard", "medal_gold", "Welcome aboard", "A one-time gift for new commanders.")]

messages = []
for name, icon, title, desc in FREE_OFFERS:
    messages.append(card(name, icon, title, desc, controls=offer_controls()))
messages.append(card("recieve_stars", "star", "A gift of stars", "HQ sends you %d stars.",
                     controls=image("sender_icon", "icons/medal_silver.png", 416, 24)
                     + button("getstars", "square_signal", 496, 20, icon="star")))
messages.append(card("start_bonus_action", "timer", "Bonus offer",
                     "%s left: every pack brings %d percent more.", action="bonus_action",
                     controls=image("check_box", "icons/check.png", 500, 24, deep=4)))
messages.append(card("start_effective_defense_action", "upgrade", "Effective defence",
                     "Battle money x%d on your next missions. Tap to accept.",
                     controls=image("check_box", "icons/check.png", 500, 24, deep=4)))
messages.append(card("beginners_pack_action", "upgrade", "Recruit's kit",
                     "%s: %d coins, %d stars and %d supplies.", action="show_begginerspack"))
messages.append(card("shareWithFriends", "medal_bronze", "Call in your friends",
                     "Take the listed offers within %s for a bonus.",
                     controls=image("check_box", "icons/check.png", 500, 24, deep=4)))

W, H = 672, 576
LIST_X, LIST_Y, LIST_H = 32, 60, 416
center = (f'  <center size="{W},{H}" anchor="4" all_children_relative="1" fullscreen="0">\n'
          f'      <tiled_image tag="panel" deep="1" texture="ui/panel.png" rect="0,0,96,96" tile_size="32,32"\n'
          f'                   extents="{W},{H}" tiles_count="19,16"/>\n'
          f'      <tiled_image tag="title_ribbon" deep="2" texture="ui/title_ribbon.png" rect="0,0,96,48"\n'
          f'                   tile_size="32,48" extents="384,48" tiles_count="10,1" position="{(W - 384) // 2},-20"/>\n'
          + text("title", "message_center.title", "Messages", W // 2, 22, font="large", colour="FF1E2318", align=0)
          + text("no_messages", "message_center.empty", "No messages. The front is quiet.", W // 2, 300,
                 font="main", colour="FFF1EAD2", align=0)
          + f'      <messages_list tag="messages_list" deep="3" vertical="1" position="{LIST_X},{LIST_Y}"\n'
          f'                     extents="{CARD_W},{LIST_H}" item_offset="{CARD_STEP}">\n'
          f'        <slider>\n'
          f'          <button vertical="1" position="{CARD_W + 8},0" length="{LIST_H - 32}" min="0" max="1">\n'
          f'            <out texture="ui/slider_thumb_normal.png" rect="0,0,32,32" position="{CARD_W - 12},0"/>\n'
          f'            <pressed texture="ui/slider_thumb_pressed.png" rect="0,0,32,32" position="{CARD_W - 12},0"/>\n'
          f'            <disabled texture="ui/slider_thumb_disabled.png" rect="0,0,32,32" position="{CARD_W - 12},0"/>\n'
          f'          </button>\n        </slider>\n      </messages_list>\n'
          + button("close", "medium_olive", (W - 160) // 2, H - 64, caption=("message_center.close", "Close"))
          + '  </center>\n')

os.makedirs(f"{root}/message_center", exist_ok=True)
with open(f"{root}/message_center/message_center.xml", "w") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n'
            '<!-- The message center: "center" is the dialog (a 640 x 576 panel with the\n'
            '     list of messages, the text shown while it is empty and the close\n'
            '     button); "messages" holds one layout per event name (every gift of\n'
            '     stars uses "recieve_stars"), a 576 x 96 card laid out from its top-left\n'
            '     corner. "action" picks a message\'s action; "%s" and "%d" take the\n'
            '     live values (time left, amounts). -->\n<message_center>\n'
            + center + '  <messages>\n' + "".join(messages) + '  </messages>\n</message_center>\n')

# The button: a square button with the badge of new messages at its top
# right, the count of all messages under it and a star while a gift waits.
with open(f"{root}/message_center/message_center_button.xml", "w") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n'
            '<!-- The message-center button, 128 x 96 from its top-left corner: the\n'
            '     button (it swings while new messages wait: "shake_cooldown" quiet\n'
            '     seconds, then "shake_time" seconds of "shakes_count" swings of\n'
            '     "max_shake_angle" degrees), the badge of new messages, the count of\n'
            '     all messages and the star shown while a gift waits. -->\n'
            '<message_center_button size="128,96" hotspot="0,0" all_children_relative="1" position="24,24"\n'
            '                       shake_time="1.5" shake_cooldown="10" max_shake_angle="15" shakes_count="3">\n'
            + button("button", "square_olive", 8, 8, icon="wave")
            + image("number_back", "ui/counter_back.png", 46, 0, size=28, deep=5)
            + text("number", None, "0", 60, 19, colour="FF1E2318", align=0, deep=6)
            + text("all_messages_count", None, "0", 36, 92, font="main", colour="FFF1EAD2", align=0)
            + image("action_image", "icons/star.png", 72, 12, size=48, deep=5)
            + '</message_center_button>\n')

# The share-with-friends dialog: the time left, the reward and one card per
# listed offer (named like the offer, run by the offer's own action).
SW, SH = 512, 480
share_cards = ""
for i, (name, icon, title, desc) in enumerate(FREE_OFFERS[:2]):
    y = 176 + i * 104
    share_cards += (f'      <configurable_union tag="{name}" size="448,96" hotspot="0,0" position="32,{y}"\n'
                    f'                          all_children_relative="1">\n'
                    f'        <tiled_image tag="background" deep="2" texture="ui/inset.png" rect="0,0,48,48"\n'
                    f'                     tile_size="16,16" extents="448,96" tiles_count="26,4"/>\n'
                    + image("icon", f"icons/{icon}.png", 16, 24)
                    + text("title", f"free.{name}.title", title, 80, 36, font="main", colour="FFF1EAD2")
                    + text("amount", None, "", 80, 66, colour="FFFFD27A")
                    + button("get", "square_signal", 368, 20, icon="plus")
                    + image("check_box", "icons/check.png", 372, 24, deep=4)
                    + '      </configurable_union>\n')
with open(f"{root}/bank/share_with_friends.xml", "w") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n'
            '<!-- The share-with-friends dialog, a 512 x 480 panel: the time left, the\n'
            '     reward for taking every listed offer in time, one card per listed offer\n'
            '     (named like the offer) and the close button. -->\n'
            f'<share_with_friends size="{SW},{SH}" anchor="4" all_children_relative="1">\n'
            f'      <tiled_image tag="panel" deep="1" texture="ui/panel.png" rect="0,0,96,96" tile_size="32,32"\n'
            f'                   extents="{SW},{SH}" tiles_count="14,13"/>\n'
            f'      <tiled_image tag="title_ribbon" deep="2" texture="ui/title_ribbon.png" rect="0,0,96,48"\n'
            f'                   tile_size="32,48" extents="384,48" tiles_count="10,1" position="64,-20"/>\n'
            + text("title", "share.title", "Call in your friends", SW // 2, 22, font="large", colour="FF1E2318", align=0)
            + f'  <configurable_union tag="share_with_friends_union" size="{SW},{SH}" hotspot="0,0"\n'
            f'                      all_children_relative="1">\n'
            + text("hint", "share.text", "Take both offers before the time runs out:", 32, 72, font="main",
                   colour="FFF1EAD2")
            + image("timer", "icons/timer.png", 32, 88)
            + text("countdown", None, "", 88, 122, font="large", colour="FFFFD27A")
            + text("reward_label", "share.reward", "Reward:", 300, 122, font="main", colour="FFF1EAD2")
            + text("amount", None, "", 400, 122, font="main", colour="FFFFD27A")
            + share_cards + '  </configurable_union>\n'
            + button("close", "medium_olive", (SW - 160) // 2, SH - 72, caption=("share.close", "Close"))
            + '</share_with_friends>\n')

os.makedirs(f"{root}/actions", exist_ok=True)
with open(f"{root}/actions/actions.xml", "w") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n'
            '<!-- The timed offers, one element each, picked by "tag". "bonusaction":\n'
            '     after "first_start_after_level" finished missions, runs "time" seconds\n'
            '     with "percent" more on every pack, then waits between\n'
            '     "min_start_delay" and "max_start_delay" seconds and runs again.\n'
            '     "effective_defence": starts when the same mission was lost\n'
            '     "repeat_mission_count" times in a row, at most once a "period"\n'
            '     (seconds), announcing "bonus_money_multiplier". -->\n<actions>\n'
            '  <offer tag="bonusaction">\n'
            '    <condition min_start_delay="86400" max_start_delay="518400"/>\n'
            '    <action percent="30" time="10800" first_start_after_level="5"/>\n'
            '  </offer>\n'
            '  <offer tag="effective_defence">\n'
            '    <condition repeat_mission_count="3" period="86400"/>\n'
            '    <action bonus_money_multiplier="1.5"/>\n'
            '  </offer>\n</actions>\n')

p = f"{root}/sys/strings.xml"
s = open(p).read()
add = "".join(f'  <String><text>{k}</text><translation>{esc(v)}</translation></String>\n'
              for k, v in dict(strings).items() if f"<text>{k}</text>" not in s)
s = s.replace("</Strings>", add + "</Strings>")
open(p, "w").write(s)
