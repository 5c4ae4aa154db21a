#!/usr/bin/env python3
"""Writes the page's service worker from web/sw.js: the files to cache, and a cache name made
from their contents, so any new build is a new worker that replaces the old cache.

    service_worker.py sw.js FOLDER OUT FILE...      (FILE relative to FOLDER; "./" is the page)
"""
import hashlib
import json
import os
import sys


def main(template, folder, out, *files):
    digest = hashlib.sha256()
    for name in files:
        path = os.path.join(folder, "index.html" if name == "./" else name)
        digest.update(name.encode())
        with open(path, "rb") as content:
            digest.update(content.read())
    text = open(template, encoding="utf-8").read()
    text = text.replace("@VERSION@", digest.hexdigest()[:16])
    text = text.replace("/* @FILES@ */", ", ".join(json.dumps(name) for name in files))
    with open(out, "w", encoding="utf-8") as worker:
        worker.write(text)


if __name__ == "__main__":
    main(*sys.argv[1:])
