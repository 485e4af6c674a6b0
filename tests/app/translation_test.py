#!/usr/bin/env python3
"""translation_test.py LUPDATE TS_FILE SOURCE_ROOT [LUPDATE_OPTION...] -- FOLDER...

Checks the English catalogue against the sources. lupdate merges the texts
of FOLDER... (relative to SOURCE_ROOT) into a copy of TS_FILE, as the
update_translations target does, and the test fails when

- a text has no finished translation (new in the sources, or changed),
- the catalogue holds a text the sources no longer have,
- a translation loses what the program reads from its source text: the
  keyboard mnemonic (&X), the shortcut after a tab, the line breaks that
  split a status tip from its tooltip, or a %1 placeholder,
- a text is filed under a context that no lookup uses (a DocText marker
  inside a class, say), or
- a string literal with letters beyond ASCII (Japanese, say) is no marked
  text at all (symbols such as "×" need no translation).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata
import xml.etree.ElementTree as ET

DOC_TEXT_CONTEXT = "lumora"
REFRESH_HINT = ("Refresh the catalogue with `cmake --build BUILD --target update_translations` "
                "and write each new <translation> in translations/lumora_en.ts.")


def run_lupdate(lupdate, ts_file, root, options, folders, work):
    """The merged catalogue; its locations are relative to `work`."""
    merged = os.path.join(work, os.path.basename(ts_file))
    shutil.copyfile(ts_file, merged)
    result = subprocess.run([lupdate, *options, "-locations", "absolute", *folders, "-ts", merged],
                            cwd=root, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"lupdate failed:\n{result.stdout}{result.stderr}")
    return ET.parse(merged).getroot()


def messages(catalogue, work, root):
    """(context, source, translation element, files relative to root) of
    every message."""
    for context in catalogue.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            locations = [os.path.relpath(os.path.join(work, location.get("filename")), root)
                         for location in message.iter("location")]
            yield name, message.findtext("source"), message.find("translation"), locations


def mnemonic(text):
    return re.search(r"&[^&\s]", text.replace("&&", "")) is not None


def form_problems(source, translation):
    """What a translation must keep of its source text's form."""
    problems = []
    if mnemonic(source) != mnemonic(translation):
        problems.append("keyboard mnemonic (&) " + ("lost" if mnemonic(source) else "added"))
    if source.partition("\t")[2] != translation.partition("\t")[2]:
        problems.append("shortcut after the tab differs")
    if source.count("\n") != translation.count("\n"):
        problems.append("line breaks differ")
    if sorted(re.findall(r"%\d", source)) != sorted(re.findall(r"%\d", translation)):
        problems.append("%N placeholders differ")
    return problems


# A class whose body opens with Q_OBJECT, comments allowed before it.
QOBJECT_CLASS = re.compile(r"class\s+(\w+)[^;{]*\{(?:\s|//[^\n]*|/\*.*?\*/)*Q_OBJECT\b", re.S)


# A context the code names: translate("ctx", ...), QT_TRANSLATE_NOOP("ctx", ...).
NAMED_CONTEXT = re.compile(r'\b(?:translate|QT_TRANSLATE_NOOP3?)\(\s*"([^"]+)"')


def lookup_contexts(root, folders):
    """Contexts under which the program looks texts up: the namespace's for
    DocText, those of the classes with tr() and those the code names."""
    contexts = {DOC_TEXT_CONTEXT}
    for path in source_files(root, folders):
        text = read(path)
        contexts.update("lumora::" + name for name in re.findall(QOBJECT_CLASS, text))
        contexts.update(re.findall(r"Q_DECLARE_TR_FUNCTIONS\(([\w:]+)\)", text))
        contexts.update(re.findall(NAMED_CONTEXT, text))
    return contexts


def source_files(root, folders):
    for folder in folders:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if name.endswith((".cpp", ".h")):
                    yield os.path.join(directory, name)


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


# A string literal, a character literal or a comment, in source order.
TOKEN = re.compile(r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|//[^\n]*|/\*.*?\*/', re.S)
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "'": "'", "\\": "\\"}


def has_foreign_letter(text):
    return any(not c.isascii() and unicodedata.category(c).startswith("L") for c in text)


def foreign_literals(text):
    """(line, text) of each string literal with letters beyond ASCII;
    adjacent literals count as one, as the compiler joins them."""
    literal, start, end = None, 0, 0
    for match in TOKEN.finditer(text):
        token = match.group(0)
        if not token.startswith('"'):
            continue
        value = re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(0)), token[1:-1])
        if literal is not None and text[end:match.start()].strip() == "":
            literal += value
        else:
            if literal is not None and has_foreign_letter(literal):
                yield text.count("\n", 0, start) + 1, literal
            literal, start = value, match.start()
        end = match.end()
    if literal is not None and has_foreign_letter(literal):
        yield text.count("\n", 0, start) + 1, literal


def main():
    if "--" not in sys.argv[4:]:
        sys.exit(__doc__)
    lupdate, ts_file, root = sys.argv[1:4]
    separator = sys.argv.index("--", 4)
    options, folders = sys.argv[4:separator], sys.argv[separator + 1:]

    root = os.path.abspath(root)
    problems = []
    work = tempfile.mkdtemp()
    try:
        catalogue = run_lupdate(lupdate, ts_file, root, options, folders, work)
    finally:
        shutil.rmtree(work)
    if catalogue.get("language") != "en":
        problems.append(f"the catalogue's language is {catalogue.get('language')!r}, not 'en'")

    contexts = lookup_contexts(root, folders)
    sources = set()
    for context, source, translation, locations in messages(catalogue, work, root):
        where = f"{context}: {source!r}"
        kind = translation.get("type")
        if kind in ("vanished", "obsolete"):
            problems.append(f"no longer in the sources: {where}")
            continue
        sources.add(source)
        if kind == "unfinished" or not translation.text:
            problems.append(f"no finished translation: {where}")
        else:
            problems.extend(f"{where} -> {translation.text!r}: {p}" for p in form_problems(source, translation.text))
        if context not in contexts:
            problems.append(f"context {context!r} is looked up by no code ({', '.join(locations)}): {source!r}")

    for path in source_files(root, folders):
        for line, literal in foreign_literals(read(path)):
            if literal not in sources:
                problems.append(f"{os.path.relpath(path, root)}:{line}: not marked for translation: {literal!r}")

    if problems:
        print("\n".join(problems))
        print(REFRESH_HINT)
        sys.exit(1)
    print(f"translation test: {len(sources)} texts, each with a finished English translation")


if __name__ == "__main__":
    main()
