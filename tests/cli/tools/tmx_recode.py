#!/usr/bin/env python3
"""tmx_recode.py IN.tmx OUT.tmx FORMAT: rewrites every tile layer's data of a
TMX map in FORMAT: csv, base64, zlib, gzip, zstd (through the zstd program)
or xml (one <tile gid=…/> per cell), leaving the rest of the file as it is.
Tiled keeps the format a map was read in when it saves it again."""
import base64
import gzip
import re
import struct
import subprocess
import sys
import zlib

DATA = re.compile(r'<data encoding="([a-z0-9]+)"(?: compression="([a-z]+)")?>(.*?)</data>', re.S)


def gids_of(match):
    encoding, compression, text = match.group(1), match.group(2), match.group(3)
    if encoding == "csv":
        return [int(v) for v in text.replace("\n", "").split(",")]
    raw = base64.b64decode("".join(text.split()))
    if compression == "zlib":
        raw = zlib.decompress(raw)
    elif compression == "gzip":
        raw = gzip.decompress(raw)
    elif compression == "zstd":
        raw = subprocess.run(["zstd", "-d", "-c"], input=raw, capture_output=True, check=True).stdout
    return list(struct.unpack("<%dI" % (len(raw) // 4), raw))


def data_of(gids, fmt):
    if fmt == "csv":
        return '<data encoding="csv">\n' + ",".join(map(str, gids)) + "\n</data>"
    if fmt == "xml":
        return "<data>" + "".join('<tile gid="%d"/>' % g for g in gids) + "</data>"
    raw = struct.pack("<%dI" % len(gids), *gids)
    attrs = 'encoding="base64"'
    if fmt == "zlib":
        raw = zlib.compress(raw)
    elif fmt == "gzip":
        raw = gzip.compress(raw)
    elif fmt == "zstd":
        raw = subprocess.run(["zstd", "-c"], input=raw, capture_output=True, check=True).stdout
    if fmt != "base64":
        attrs += ' compression="%s"' % fmt
    return "<data %s>\n   %s\n  </data>" % (attrs, base64.b64encode(raw).decode())


def main():
    src, dst, fmt = sys.argv[1:4]
    text = open(src, encoding="utf-8").read()
    text = DATA.sub(lambda m: data_of(gids_of(m), fmt), text)
    open(dst, "w", encoding="utf-8").write(text)


main()
