#!/usr/bin/env python3
"""Writes the seed corpus of every fuzzer: <out>/<fuzzer>/<seed>.

Seeds come from the bundled data set and the test fixtures, or are written
here in the game's own formats where neither holds an example (profile files,
packets, replies). Run by the fuzz build; usage: make_corpus.py <source> <out>.
"""
import io
import os
import shutil
import struct
import sys
import zipfile

SEPARATOR = b"\n#file#\n"  # fuzz/FuzzSupport.h: kFileSeparator
SCRAMBLE_KEY = bytes([0x5A, 0xC3, 0x96, 0x3B])  # the signed user-file form


def signed(plain):
    return b"SECF" + bytes(b ^ SCRAMBLE_KEY[i % 4] for i, b in enumerate(plain))


def read(source, *parts):
    with open(os.path.join(source, *parts), "rb") as f:
        return f.read()


def files(source, folder, extensions, limit=65536):
    base = os.path.join(source, folder)
    for name in sorted(os.listdir(base)):
        path = os.path.join(base, name)
        if name.endswith(extensions) and os.path.getsize(path) <= limit:
            yield name, read(base, name)


def particle_name_hash(name):
    # Gui/src/particles/guiParticleAtlas.cpp: one-at-a-time over signed bytes.
    h = 0
    for b in name.encode():
        h = (h + (b - 256 if b >= 128 else b)) & 0xFFFFFFFF
        h = (h + (h << 10)) & 0xFFFFFFFF
        h ^= h >> 6
    h = (h + (h << 3)) & 0xFFFFFFFF
    h ^= h >> 11
    return (h + (h << 15)) & 0xFFFFFFFF


def small_atlas():
    images = sorted([(particle_name_hash("flame"), 0, 2), (particle_name_hash("spark"), 2, 1)])
    out = struct.pack("<I", len(images))
    for entry in images:
        out += struct.pack("<III", *entry)
    rects = [(0, 0, 0.5, 0.5), (0.5, 0, 1, 0.5), (0, 0.5, 1, 1)]
    out += struct.pack("<I", len(rects))
    for r in rects:
        out += struct.pack("<ffff", *r)
    return out + struct.pack("<II", 2, 2) + bytes(range(16))


def raw_image(fmt, width, height):
    bpp = 4 if fmt not in (1, 2, 3) else 2
    return b"RAW" + bytes([fmt]) + struct.pack("<HH", width, height) + bytes(
        (i * 37) & 0xFF for i in range(width * height * bpp))


def profile_list(ids):
    rows = "".join('<Profile Name="%s" ID="%d" />\n' % (name, i) for name, i in ids)
    return ('<?xml version="1.0" encoding="utf-8"?>\n<Profiles NextID="%d" CurrentUser="%s"'
            ' NowPlaying="0" >\n%s</Profiles>' % (len(ids) + 1, ids[0][0], rows)).encode()


PROFILE = (b'<?xml version="1.0" encoding="utf-8"?>\n<props>\n'
           b'<p n="volume" v="0.5" t="Float" />\n<p n="gold" v="120" t="Int" />\n'
           b'<p n="seen" v="1" t="Bool" />\n<p n="pos" v="3 4" t="Vector2" />\n'
           b'<p n="tint" v="0xff102030" t="DXColor" />\n<p n="big" v="-9000000000" t="LongLong" />\n'
           b'<p n="hero" v="Ann &amp; Bo" t="String" />\n<p n="title" v="&#9;K\xc3\xb6nig" t="WString" />\n'
           b'</props>')


def packet(*messages):
    return b"".join(struct.pack("<H", len(m)) + m for m in messages)


def text_value(s):
    return struct.pack("<i", len(s)) + s


def compact_node(attributes, children, text):
    # The compact document form after its ">" marker (the fuzzer adds it).
    u32 = lambda n: struct.pack("<I", n)
    narrow = lambda t: u32(len(t.encode())) + t.encode()
    wide = lambda t: u32(len(t.encode("utf-16-le")) // 2) + t.encode("utf-16-le")
    out = u32(len(attributes)) + b"".join(narrow(k) + wide(v) for k, v in attributes.items())
    out += u32(len(children)) + b"".join(narrow(name) + node for name, node in children)
    return out + wide(text)


def seeds(source):
    data = lambda *p: read(source, "data", *p)
    fixtures = os.path.join("tests", "fixtures")
    out = {}

    libraries = {}
    for folder in ("particles", "particlesSimplified"):
        for name, body in files(source, os.path.join("data", folder), (".xml",)):
            libraries[folder + "_" + name] = body
    out["particle_library"] = libraries
    out["particle_atlas"] = {"bundled.atlas": data("particles", "particles.atlas"),
                             "small.atlas": small_atlas()}

    strings = (b'<Strings><s><text>Play</text><translation>Jouer</translation></s>'
               b'<s><text>Tom &amp; Jerry</text><translation>T &lt;&gt; J</translation></s>'
               b'<s><text>Untranslated</text></s></Strings>')
    out["config_files"] = {
        "constants.xml": data("sys", "constants.xml"),
        "settings.xml": data("sys", "settings.xml"),
        "strings.xml": strings,
        "values.xml": b'<main><a i="-12" f="1.5e3" c="0x80ff0000" v="1 2.5 -3" b="1" '
                      b's="&amp;&#9;\xc3\xa9"/><b u="4294967295" l="-2147483648"/></main>',
    }

    single = profile_list([("Player", 1)])
    two = profile_list([("Player", 1), ("Other", 7)])
    out["profile_files"] = {
        "plain": SEPARATOR.join([single, PROFILE]),
        "signed": SEPARATOR.join([signed(single), signed(PROFILE)]),
        "backups": SEPARATOR.join([b"<Profiles", b"", signed(two), signed(PROFILE)]),
    }
    out["profile_reader"] = {"props.xml": PROFILE}
    out["signed_file"] = {"signed": signed(PROFILE), "plain": PROFILE}

    out["json_reply"] = {
        "object.json": b'{"ok":true,"items":[1,-2.5e3,"x\\u00e9",null,{"a":[]}],"n":18446744073709551615}',
        "error.json": b'{"errorCode":3,"message":"no"}',
        "array.json": b'[[1],[2,[3,"\\ud83d\\ude00"]],false]',
    }
    # Messages read as a code byte (value kind) then the value.
    out["socket_packet"] = {
        "values": packet(b"\x03" + struct.pack("<i", 7) + b"\x0b" + text_value(b"hello") +
                         b"\x0c" + struct.pack("<i", 2) + "hé".encode("utf-16-le"),
                         b"\x07" + struct.pack("<d", 0.25) + b"\x0d" + b"abc"),
        "split": packet(b"\x0b" + text_value(b"x" * 40))[:20],
        "huge-length": packet(b"\x0b" + struct.pack("<i", 0x7FFFFFFF) + b"tail"),
    }

    resource = os.path.join(source, fixtures, "resource", "data")
    atlases = read(resource, "atlases.xml").replace(b"ui/atlas1.xml", b"map1.xml")
    atlases = atlases.replace(b"UI/Atlas2.XML", b"MAP2.xml")
    out["resource_tables"] = {
        "fixtures": SEPARATOR.join([atlases, read(resource, "textures.xml"),
                                    read(resource, "ui", "atlas1.xml"),
                                    read(resource, "ui", "atlas2.xml")]),
        # The bundled tables, cut to two atlases (the towers and effects maps).
        "bundled": SEPARATOR.join([
            b"<Atlases>\n<Atlas><Path>atlases/towers.png</Path><Map>map1.xml</Map></Atlas>\n"
            b"<Atlas><Path>atlases/effects.png</Path><Map>map2.xml</Map></Atlas>\n</Atlases>",
            b"\n".join(data("textures.xml").split(b"\n")[:24]) + b"\n</Textures>",
            data("atlases", "towers.xml"), data("atlases", "effects.xml")]),
        "loop": SEPARATOR.join([b"<a><x><Path>loop/a.png</Path><Map>map1.xml</Map></x></a>",
                                b"<t/>", read(resource, "loop", "map.xml")]),
    }

    images = {}
    for folder in ("decode", "graphics"):
        for name, body in files(source, os.path.join(fixtures, folder),
                                (".png", ".jpg", ".jng", ".mng"), 4096):
            images[name] = body
    for name, body in files(source, os.path.join("data", "gui"), (".png",)):
        images["gui_" + name] = body
    for fmt in (0, 1, 2, 3):
        images["raw%d" % fmt] = raw_image(fmt, 3, 2)
    out["texture_from_image"] = images
    out["decode_raw"] = {k: v for k, v in images.items() if k.startswith("raw")}
    out["decode_mng"] = {k: v for k, v in images.items() if k.endswith((".png", ".jng", ".mng"))}
    out["decode_jpeg"] = {k: v for k, v in images.items() if k.endswith(".jpg")}
    out["decode_ogg"] = dict(files(source, os.path.join(fixtures, "decode"), (".ogg",)))
    out["decode_wav"] = dict(files(source, os.path.join(fixtures, "decode"), (".wav",)))

    lights = (b'<c><graphics show_fps="1" back_color="0xff203040"/><lightConfig count="2"/>'
              b'<lights0 count="1" ambient="0xff101010" light_0_type="3" '
              b'light_0_diffuse="0xffffffff" light_0_direction="0 -1 0.5"/>'
              b'<lights1 count="2" light_1_type="1" light_1_range="100" light_1_position="1 2 3"/></c>')
    out["graphics_config"] = {
        "bundled": SEPARATOR.join([data("sys", "constants.xml"), data("sys", "settings.xml")]),
        "lights": SEPARATOR.join([lights, b'<main><graphics width="1024" height="768" '
                                          b'fullscreen="1" reserve_sprite_count="64"/></main>']),
    }
    out["shader_file"] = {"tokens": struct.pack("<6I", 0xFFFE0101, 0x0000001F, 0x80000000,
                                                0x900F0000, 0x00000001, 0x0000FFFF)}

    out["font_file"] = dict(files(source, os.path.join("data", "fonts"), (".font",)))
    out["mesh_file"] = dict(files(source, os.path.join("data", "meshes"), (".mesh",)))
    out["animation_file"] = dict(files(source, os.path.join("data", "meshes"), (".anim",)))
    xml = {}
    for folder in ("sys", "gui", "particles"):
        for name, body in files(source, os.path.join("data", folder), (".xml",), 4096):
            xml[folder + "_" + name] = body
    out["xml_text"] = xml
    out["xml_compact"] = {"node": compact_node({"a": "1", "b": "x\u00e9"},
                                               [("child", compact_node({"c": ""}, [], "t"))], "")}

    pack = io.BytesIO()
    with zipfile.ZipFile(pack, "w") as z:
        z.writestr("sys/strings.xml", data("sys", "strings.xml"), zipfile.ZIP_DEFLATED)
        z.writestr("meshes/quad.mesh", data("meshes", "quad.mesh"), zipfile.ZIP_STORED)
    out["pack_index"] = {"two.pack": pack.getvalue()}
    game = (b'<?xml version="1.0" encoding="utf-8"?>\n<props>\n'
            b'<p n="Music" v="0.5" t="Float" />\n<p n="coins" v="40" t="Int" />\n'
            b'<p n="complexity" v="1" t="Int" />\n<p n="hero_towers_count" v="2" t="Int" />\n'
            b'<p n="hero_tower_0_slot_id" v="0" t="Int" />\n'
            b'<p n="hero_tower_1_slot_id" v="1" t="Int" />\n'
            b'<p n="hero_towers_in_collection" v="1" t="Int" />\n'
            b'<p n="hero_towers_in_collection_0_slot" v="0" t="Int" />\n'
            b'<p n="stars" v="12" t="Int" />\n<p n="worlds_score_count" v="2" t="Int" />\n'
            b'<p n="world_0_score" v="7" t="Int" />\n'
            b'<p n="hero_tower_0_slot" v="2 350.5 2 1 0 1 10" t="String" />\n'
            b'<p n="hero_tower_1_slot" v="0 0 0 0 0 1 " t="String" />\n'
            b'<p n="hero_towers_in_collection_0_slot" v="1 12 1 0 1 2 /1" t="String" />\n'
            b'</props>')
    record = b"2 350.5 2 1 0 3 10"
    out["game_progress"] = {
        "profile": game + SEPARATOR + struct.pack("<I", len(record)) + record,
        "short_record": game + SEPARATOR + struct.pack("<I", 4000) + record,
    }
    # The save reader: flag byte 1 (check sum added by the fuzzer), header
    # world 3 mission 0, battle state 0 and wave 2, countdown 1 and base
    # health 0.5, one hero-slot record.
    body = (struct.pack("<iiii", 3, 0, 0, 2) + struct.pack("<if", 1, 0.5) +
            struct.pack("<i", 1) + struct.pack("<I", len(record)) + record)
    out["battle_save"] = {"resealed": b"\x01" + body, "raw": b"\x00" + body + b"\0\0\0\0"}
    # Field edits of a sound save: (field number, int32 value) pairs; the
    # wave past the last, negative money, lives above the start, a NaN health.
    edit = lambda field, value: struct.pack("<Bi", field, value)
    out["battle_save_fields"] = {
        "none": b"",
        "last_wave": edit(1, 11),
        "wave_past_last": edit(1, 12),
        "negative_money": edit(10, -1),
        "many_lives": edit(12, 5000),
        "nan_health": struct.pack("<BI", 3, 0x7FC00000),
    }
    return out


def main():
    source, target = sys.argv[1], sys.argv[2]
    shutil.rmtree(target, ignore_errors=True)
    for fuzzer, corpus in seeds(source).items():
        folder = os.path.join(target, fuzzer)
        os.makedirs(folder, exist_ok=True)
        for name, body in corpus.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(body)


if __name__ == "__main__":
    main()
