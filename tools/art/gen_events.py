"""The data of the events: the notification balloon's items
(data/common/notifications.xml), the default events of every profile
(data/game/default_events.xml), the free offers of the bank's free page with
their cards (data/bank/free_page.xml), the reminder (data/common/reminder.xml,
data/common/messages.xml) and their texts, added to data/sys/strings.xml when
missing. Run by tools/make_data art; the files are committed.
"""

import sys

root = (sys.argv[1] if len(sys.argv) > 1 else ".") + "/data"
ACH = [
 (0,"HeroOfStalingrad","Hero of the Border Fields","Every mission of the Border Fields won.","medal_bronze",None),
 (1,"HeroOfOperationCrusader","Hero of the River Line","Every mission of the River Line won.","medal_bronze",None),
 (2,"HeroOfOperationOverlord","Hero of the Mountain Pass","Every mission of the Mountain Pass won.","medal_bronze",None),
 (3,"GreatHeroOfStalingrad","Great hero of the Border Fields","The Border Fields won with full marks.","medal_silver",("stars",30)),
 (4,"GreatHeroOfOperationCrusader","Great hero of the River Line","The River Line won with full marks.","medal_silver",("stars",30)),
 (5,"GreatHeroOfOperationOverlord","Great hero of the Mountain Pass","The Mountain Pass won with full marks.","medal_silver",("stars",30)),
 (6,"BurnBabyBurn","Scorched earth","A whole wave stopped by fire.","medal_bronze",None),
 (7,"LineEmUp","Line them up","Five enemies hit by one shot.","medal_bronze",None),
 (8,"SkyShield","Sky shield","No aircraft got through a mission.","medal_bronze",None),
 (9,"InfantryRush","Infantry rush","A hundred troopers stopped.","medal_bronze",None),
 (10,"UnbeatableTeam","Unbeatable team","A mission won without losing a tower.","medal_silver",None),
 (11,"HoldTheLine","Hold the line","The line held.","medal_bronze",None),
 (12,"MoneyCant","Money can't buy it","10000 in battle money earned.","medal_silver",("coins",50)),
 (13,"ThatsUs","That's us","The workshop's credits read.","medal_bronze",None),
 (14,"HonorableDefender","Honourable defender","An honourable defence.","medal_bronze",None),
 (15,"GreatBattleOfStalingrad","Battle of the Border Fields","The Border Fields campaign completed.","medal_silver",None),
 (16,"GreatOperationCrusader","Battle of the River Line","The River Line campaign completed.","medal_silver",None),
 (17,"GreatOperationOverlord","Battle of the Mountain Pass","The Mountain Pass campaign completed.","medal_silver",None),
 (18,"TotalSupremacy","Total supremacy","Every campaign completed.","medal_gold",("stars",100)),
 (19,"AmongFriends","Among friends","Played among friends.","medal_bronze",None),
 (20,"TweetyBird","Tweety bird","A message sent.","medal_bronze",None),
 (21,"FrontLineBulletin","Front-line bulletin","A bulletin posted.","medal_bronze",None),
 (22,"SparrowMail","Sparrow mail","A note posted.","medal_bronze",None),
 (23,"Messenger","Messenger","Every message sent.","medal_gold",None),
 (24,"StaunchDefender","Staunch defender","Ten missions in a row without a defeat.","medal_silver",None),
 (25,"VictoryRush","Victory rush","A mission won at full speed.","medal_bronze",None),
]
NAMED = [
 (26,"START_EFECTIVE_DEFENSE_ACTION","Effective defence","A defence offer has begun.","timer"),
 (27,"NOTIFICATION_START_BONUS_ACTION","Bonus offer","A bonus offer has begun.","timer"),
 (28,"NOTIFICATION_BUY_STARS","Stars bought","Your stars have arrived.","star"),
 (29,"NOTIFICATION_BUY_COINS","Coins bought","Your coins have arrived.","coins"),
 (30,"NOTIFICATION_START_BEGINNERS_PACK","Recruit's kit","The recruit's kit is on offer.","upgrade"),
 (31,"NOTIFICATION_BUY_BEGINNERS_PACK","Recruit's kit","The recruit's kit is yours.","upgrade"),
 (32,"NOTIFICATION_RECIEVE_X_STARS","Stars received","You received %d stars.","star"),
 (33,"NOTIFICATION_RECIEVE_X_COINS","Coins received","You received %d coins.","coins"),
]
def card(key, icon):
    """An offer card of the bank's free page, 448 x 96 from its top-left
    corner: picture, name and description, the amount and the get button
    while the offer can be taken, the check mark once it is taken. Name and
    description shrink to their boxes."""
    return (f'      <tiled_image tag="background" deep="1" texture="ui/inset.png" rect="0,0,48,48"\n'
            f'                   tile_size="16,16" extents="448,96" tiles_count="26,4"/>\n'
            f'      <image tag="icon" deep="2" texture="icons/{icon}.png" rect="0,0,48,48" position="16,24"/>\n'
            f'      <text tag="title" deep="2" font="fonts/main.font" texture="fonts/main.png" localized="1"\n'
            f'            string="{key}.title" position="80,6" align="1" size="292,30" auto_scale="1" color="FFF1EAD2"/>\n'
            f'      <text tag="description" deep="2" font="fonts/small.font" texture="fonts/small.png"\n'
            f'            localized="1" string="{key}.text" position="80,42" align="1" size="292,20" auto_scale="1" color="FFE4D8AE"/>\n'
            f'      <text tag="amount" deep="2" font="fonts/small.font" texture="fonts/small.png"\n'
            f'            localized="0" string="" position="80,84" align="1" color="FFFFD27A"/>\n'
            f'      <button tag="get" deep="2">\n        <button>\n'
            f'          <out texture="ui/button_square_signal_normal.png" rect="0,0,56,56" position="376,20"/>\n'
            f'          <pressed texture="ui/button_square_signal_pressed.png" rect="0,0,56,56" position="376,20"/>\n'
            f'          <disabled texture="ui/button_square_signal_disabled.png" rect="0,0,56,56" position="376,20"/>\n'
            f'        </button>\n'
            f'        <caption font="fonts/main.font" texture="fonts/main.png" localized="1" string="free.get"\n'
            f'                 align="0" position="28,35" color="FF1E2318"/>\n'
            f'        <sounds click="sounds/click.ogg"/>\n      </button>\n'
            f'      <image tag="check_box" deep="3" texture="icons/check.png" rect="0,0,48,48" position="380,24"/>\n')

def menu_item(key, icon, reward):
    """The achievement's item of the achievements list, 512 x 96 from its
    top-left corner: medal, name and description (with the reward's amount
    below them when there is one), the get button, and the state at the
    right: the check mark once done, the lock, or the progress disc (its
    position is its centre) with its percentage."""
    if reward:
        texts = (f'        <text tag="title" deep="2" font="fonts/main.font" texture="fonts/main.png" localized="1"\n'
                 f'              string="notify.{key}.title" position="80,8" align="1" size="296,30" auto_scale="1" color="FFF1EAD2"/>\n'
                 f'        <text tag="description" deep="2" font="fonts/small.font" texture="fonts/small.png"\n'
                 f'              localized="1" string="notify.{key}.text" position="80,40" align="1" size="296,20" auto_scale="1" color="FFE4D8AE"/>\n'
                 f'        <text tag="amount" deep="2" font="fonts/small.font" texture="fonts/small.png" localized="0"\n'
                 f'              string="" position="80,82" align="1" color="FFFFD27A"/>\n')
    else:
        texts = (f'        <text tag="title" deep="2" font="fonts/main.font" texture="fonts/main.png" localized="1"\n'
                 f'              string="notify.{key}.title" position="80,18" align="1" size="296,30" auto_scale="1" color="FFF1EAD2"/>\n'
                 f'        <text tag="description" deep="2" font="fonts/small.font" texture="fonts/small.png"\n'
                 f'              localized="1" string="notify.{key}.text" position="80,52" align="1" size="296,20" auto_scale="1" color="FFE4D8AE"/>\n')
    return (f'      <menu_notifications size="512,96" hotspot="0,0" all_children_relative="1">\n'
            f'        <tiled_image tag="background" deep="1" texture="ui/inset.png" rect="0,0,48,48"\n'
            f'                     tile_size="16,16" extents="512,96" tiles_count="30,4"/>\n'
            f'        <image tag="icon" deep="2" texture="icons/{icon}.png" rect="0,0,48,48" position="16,24"/>\n'
            + texts +
            f'        <button tag="get" deep="2">\n'
            f'          <button>\n'
            f'            <out texture="ui/button_square_signal_normal.png" rect="0,0,56,56" position="440,20"/>\n'
            f'            <pressed texture="ui/button_square_signal_pressed.png" rect="0,0,56,56" position="440,20"/>\n'
            f'            <disabled texture="ui/button_square_signal_disabled.png" rect="0,0,56,56" position="440,20"/>\n'
            f'          </button>\n'
            f'          <caption font="fonts/small.font" texture="fonts/small.png" localized="1" string="achievements.get"\n'
            f'                   align="0" position="28,34" color="FF1E2318"/>\n'
            f'          <sounds click="sounds/coin.ogg"/>\n'
            f'        </button>\n'
            f'        <image tag="complited_icon" deep="2" texture="icons/check.png" rect="0,0,48,48" position="384,24"/>\n'
            f'        <image tag="not_complited" deep="2" texture="icons/lock.png" rect="0,0,48,48" position="384,24"/>\n'
            f'        <image tag="not_complited_with_progress" deep="2" texture="ui/progress_disc.png" rect="0,0,64,64"\n'
            f'               position="376,16" color="40FFFFFF"/>\n'
            f'        <progress tag="progress" deep="3" texture="ui/progress_disc.png" rect="0,0,64,64"\n'
            f'                  position="408,48" color="FFFFFFFF" clockwise="1" increase="1" corners="48"/>\n'
            f'        <text tag="percent_text" deep="4" font="fonts/small.font" texture="fonts/small.png"\n'
            f'              localized="0" string="" string_after="%" position="408,54" align="0" color="FF1E2318"/>\n'
            f'        <image tag="check_box" deep="3" texture="icons/check.png" rect="0,0,48,48" position="384,24"/>\n'
            f'      </menu_notifications>\n')

# The achievements whose list item shows how far the player has come.
SHOW_PROGRESS = {"UnbeatableTeam", "ThatsUs", "TotalSupremacy"}

def esc(t): return t.replace("&","&amp;").replace('"',"&quot;").replace("<","&lt;")
strings = []
items = []
def popup(key, icon, title, message, width=448):
    strings.append((f"notify.{key}.title", title)); strings.append((f"notify.{key}.text", message))
    return (f'      <pop_up width="{width}">\n'
            f'        <image deep="21" texture="icons/{icon}.png" rect="0,0,48,48" position="28,16"/>\n'
            f'        <title deep="21" font="fonts/main.font" texture="fonts/main.png" localized="1"\n'
            f'               string="notify.{key}.title" position="92,40" align="1" color="FFF1EAD2"/>\n'
            f'        <message deep="21" font="fonts/small.font" texture="fonts/small.png" localized="1"\n'
            f'                 string="notify.{key}.text" position="92,64" align="1" color="FFFFD27A"/>\n'
            f'      </pop_up>\n')
for i,name,title,text,icon,reward in ACH:
    attrs = f' amount="{reward[1]}" reward_type="{reward[0]}"' if reward else ""
    if name in SHOW_PROGRESS: attrs += ' show_progress="1"'
    free = ""
    if reward:
        free = ('      <free_page size="448,96" all_children_relative="1">\n' + card(f"notify.{name}", icon)
                + '      </free_page>\n')
    items.append(f'    <achievement name="{name}"{attrs}>\n' + popup(name, icon, title, text) + free
                 + menu_item(name, icon, reward) + '    </achievement>\n')
for i,name,title,text,icon in NAMED:
    items.append(f'    <notice name="{name}">\n' + popup(name.lower(), icon, title, text) + '    </notice>\n')
with open(f"{root}/common/notifications.xml","w") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n'
            '<!-- The notification balloon: it slides down from "start" to "target" (only\n'
            '     their y counts; the balloon is centred by its width), stays "idle_time"\n'
            '     seconds and slides back. "background" is its three-slice strip (88 px\n'
            '     high); each item is found by "name" (an achievement or a notice) and its\n'
            '     "pop_up" is laid out from the balloon\'s top-left corner. "amount" and\n'
            '     "reward_type" are an achievement\'s reward. A "progress" disc\'s position\n'
            '     is its centre. -->\n'
            '<notifications idle_time="2.5" speed="0,360" start="0,-96" target="0,12">\n'
            '  <background deep="20">\n'
            '    <left texture="ui/balloon_left.png" rect="0,0,32,88"/>\n'
            '    <middle texture="ui/balloon_middle.png" rect="0,0,32,88"/>\n'
            '    <right texture="ui/balloon_right.png" rect="0,0,32,88"/>\n'
            '  </background>\n  <items>\n' + "".join(items) + '  </items>\n</notifications>\n')
# messages.xml: the reminder texts
rem = ["The front is quiet, commander. A good time to upgrade your towers.",
       "New recruits are waiting for orders. Pick a mission and lead them.",
       "Stars earned in battle buy hero towers in the shop.",
       "Every mission won with full marks brings you closer to a medal."]
with open(f"{root}/common/messages.xml","w") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n<!-- Short texts the game shows by name; "starsevent0" to "starsevent3" are the\n'
            '     reminder\'s texts, "networkisnotawailable" the tournament\'s note when the\n'
            '     network cannot be reached; "buybeg" and the "buyend..." texts the store\n'
            '     purchase progress: start, then done, restored, failed, cancelled. -->\n<messages>\n')
    for n in range(4):
        f.write(f'  <starsevent{n} string="reminder.text{n}"/>\n'); strings.append((f"reminder.text{n}", rem[n]))
    # Their texts are kept in data/sys/strings.xml with the tournament's and the store's.
    for tag, key in (("networkisnotawailable", "tournament.network"), ("buybeg", "transactions.begin"),
                     ("buyenddone", "transactions.done"), ("buyendrepear", "transactions.repair"),
                     ("buyendfail", "transactions.fail"), ("buyendcancel", "transactions.cancel")):
        f.write(f'  <{tag} string="{key}"/>\n')
    f.write('</messages>\n')
strings.append(("reminder.title", "Report for duty"))
with open(f"{root}/common/reminder.xml","w") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n<!-- The reminder: its text, how long after start-up it first speaks\n     ("startup_period", seconds) and the stars of its gift. -->\n'
            '<reminder>\n  <event string="reminder.title" startup_period="120" stars="10"/>\n</reminder>\n')
OFFERS = [("daily_ration","stars",10,24,"Daily ration","Ten stars every day.","star"),
          ("supply_drop","coins",50,12,"Supply drop","Fifty coins twice a day.","coins"),
          ("welcome_aboard","stars",25,0,"Welcome aboard","A one-time gift for new commanders.","medal_gold")]
with open(f"{root}/game/default_events.xml","w") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n<!-- What every profile starts with: the free offers of the bank\'s free page\n'
            '     (their settings in bank/free_page.xml), the achievement rewards, the\n'
            '     share-with-friends offer (its length in hours, its reward and the offers\n'
            '     it raises) and the text of a social post. -->\n<default_events>\n  <free_money>\n')
    for name,*_ in OFFERS: f.write(f'    <offer name="{name}"/>\n')
    f.write('  </free_money>\n  <achievements>\n')
    refused = {11,14,19,20,21,22,23}
    for i,name,*_ in ACH:
        if i not in refused: f.write(f'    <achievement name="{name}"/>\n')
    f.write('  </achievements>\n  <share_with_friends hours="24" reward="50">\n    <offer name="daily_ration" reward="10"/>\n    <offer name="supply_drop" reward="20"/>\n  </share_with_friends>\n'
            '  <post_message body="post.body"/>\n</default_events>\n')
strings.append(("post.body", "I am holding the line in Bastion Line. Join me at the front!"))
with open(f"{root}/bank/free_page.xml","w") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\n<!-- The bank\'s free page: under "free_actions" one element per free offer,\n'
            '     named like the offer: its reward ("reward_type" stars or coins, "amount"),\n'
            '     its cool-down in hours ("coldown"; 0: taken once) and the item the page\n'
            '     shows for it, a 448 x 96 card laid out from its top-left corner: the\n'
            '     offer\'s picture and name, its amount and its "Get" button while it can be\n'
            '     taken, the check mark once it is. -->\n<free_page>\n  <free_actions>\n')
    for name,rt,amount,cd,title,desc,icon in OFFERS:
        strings.append((f"free.{name}.title", title)); strings.append((f"free.{name}.text", desc))
        f.write(f'    <{name} reward_type="{rt}" amount="{amount}" coldown="{cd}" size="448,96"\n'
                f'            all_children_relative="1">\n' + card(f"free.{name}", icon) + f'    </{name}>\n')
    f.write('  </free_actions>\n</free_page>\n')
# strings
p=f"{root}/sys/strings.xml"
s=open(p).read()
add="".join(f'  <String><text>{k}</text><translation>{esc(v)}</translation></String>\n' for k,v in strings if f"<text>{k}</text>" not in s)
s=s.replace("</Strings>", add+"</Strings>")
open(p,"w").write(s)
