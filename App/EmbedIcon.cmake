# Writes the window icon's PNG files as C++ byte arrays (run by the build:
# cmake -DDIR=<folder> -DSIZES=<sizes separated by commas> -DOUT=<file> -P EmbedIcon.cmake).
string(REPLACE "," ";" SIZES "${SIZES}")
set(_text "// Made by App/EmbedIcon.cmake from App/icon/*.png; do not edit.\n")
set(_table "")
foreach(size ${SIZES})
  file(READ ${DIR}/window_icon_${size}.png _hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
  string(APPEND _text "const unsigned char kWindowIcon${size}[] = {${_bytes}};\n")
  string(APPEND _table "    {${size}, kWindowIcon${size}, sizeof(kWindowIcon${size})},\n")
endforeach()
string(APPEND _text "const EmbeddedIcon kEmbeddedIcons[] = {\n${_table}};\n")
file(WRITE ${OUT}.tmp "${_text}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
