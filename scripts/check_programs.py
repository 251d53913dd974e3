#!/usr/bin/env python3
"""Checks that every program the project's scripts run is installed by them.

    scripts/check_programs.py [--list]

It reads the scripts (shell, Python, CMake and the browser test's JavaScript),
finds the programs they call and the Python modules they import, and checks
each against scripts/programs.txt, the table of which Debian package gives
which program. Then it checks that every package of that table is installed by
a script (named in scripts/deps.sh or handed to slidecoop_ensure_packages) or
is part of every Debian system (essential or of required priority). Each
failure is one line naming the program, the module or the package; the exit
status is 1 when there is one. --list prints what it found, with the files.
"""
import re
import shlex
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TABLE = ROOT / "scripts" / "programs.txt"
DEPS = ROOT / "scripts" / "deps.sh"

SHELL_WORDS = set("""
    if then else elif fi case esac for while until do done in function select time
    ! [[ ]] { } ( ) [ test true false : . source echo printf read cd pwd pushd popd exit return
    export local declare typeset readonly unset set shift eval exec trap wait kill jobs
    let command builtin type hash getopts umask ulimit alias unalias break continue
    compgen complete mapfile readarray caller enable help history fg bg disown suspend
    """.split())
# Words that run the next word as a program of their own.
RUNNERS = {"exec", "command", "nohup", "env", "sudo", "xargs", "time", "!", "then", "do", "else", "if",
           "elif", "while", "until", "{", "(", "flock"}
OPTIONS_WITH_VALUE = {"xargs": {"-n", "-P", "-I", "-d", "-L", "-s", "-E"}}
BIN_DIRS = ("/usr/bin/", "/bin/", "/usr/sbin/", "/sbin/", "/usr/games/", "/usr/local/bin/")


def tracked_files():
    out = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-z"], check=True, capture_output=True).stdout
    return [ROOT / name for name in out.decode().split("\0") if name]


def kind_of(path):
    rel = path.relative_to(ROOT).as_posix()
    if rel.startswith(("data/", "tests/fixtures/", "fuzz/seeds/")):
        return None
    if path.suffix == ".py":
        return "python"
    if path.suffix == ".mjs":
        return "javascript"
    if path.name == "CMakeLists.txt" or path.suffix == ".cmake":
        return "cmake"
    if path.suffix == ".sh" or rel.startswith(("scripts/", ".ci/", "bench/")) and not path.suffix:
        try:
            first = path.read_text(errors="replace").split("\n", 1)[0]
        except OSError:
            return None
        if "python" in first:
            return "python"
        if path.suffix == ".sh" or "sh" in first or rel.endswith("deps.sh"):
            return "shell"
    return None


# ---- shell ---------------------------------------------------------------

def logical_lines(text):
    """Lines of a shell script with comments, continuations and here-documents
    taken out, a quoted string that runs over several lines kept in one."""
    lines = text.split("\n")
    i = 0
    pending = ""
    heredoc = None
    while i < len(lines):
        line = lines[i]
        i += 1
        if heredoc:
            if line.strip() == heredoc:
                heredoc = None
            continue
        if not pending and line.lstrip().startswith("#"):
            continue
        if line.endswith("\\"):
            pending += line[:-1] + " "
            continue
        candidate = pending + line
        m = re.search(r"<<-?\s*['\"]?(\w+)['\"]?", candidate)
        if m:
            heredoc = m.group(1)
        try:
            shlex.split(candidate, comments=True)
        except ValueError:
            pending = candidate + "\n"
            continue
        if "=(" in candidate and candidate.count("(") > candidate.count(")"):
            pending = candidate + "\n"  # an array that goes on over the next lines
            continue
        pending = ""
        yield candidate


def substitutions(line):
    """The commands inside $( ... ) and backquotes, and the line without them."""
    found = []
    out = []
    i = 0
    while i < len(line):
        if line.startswith("$(", i) and not line.startswith("$((", i):
            depth, j = 1, i + 2
            while j < len(line) and depth:
                depth += {"(": 1, ")": -1}.get(line[j], 0)
                j += 1
            found.append(line[i + 2:j - 1])
            out.append(" $_ ")
            i = j
        elif line[i] == "`":
            j = line.find("`", i + 1)
            j = len(line) if j < 0 else j
            found.append(line[i + 1:j])
            out.append(" $_ ")
            i = j + 1
        else:
            out.append(line[i])
            i += 1
    return found, "".join(out)


def without_arithmetic(line):
    """The line with $(( ... )) and (( ... )) taken out: numbers, not commands."""
    out, i = [], 0
    while i < len(line):
        at = 2 if line.startswith("((", i) else 3 if line.startswith("$((", i) else 0
        if not at:
            out.append(line[i])
            i += 1
            continue
        depth, j = 2, i + at
        while j < len(line) and depth:
            depth += {"(": 1, ")": -1}.get(line[j], 0)
            j += 1
        out.append(" $_ ")
        i = j
    return "".join(out)


# A pattern of a case branch: "build)", "G|G7)", at the line's start or after ";;".
CASE_PATTERN = re.compile(r"(^|;;)\s*[^\s;()]+\)(?!\))")
DECLARERS = {"local", "declare", "typeset", "export", "readonly"}


def shell_commands(line, functions):
    inner, rest = substitutions(without_arithmetic(line))
    rest = CASE_PATTERN.sub(r"\1 ", rest)
    for command in inner:
        yield from shell_commands(command, functions)
    lexer = shlex.shlex(rest, posix=True, punctuation_chars=";&|()<>")
    lexer.commenters = "#"
    lexer.whitespace_split = True
    try:
        tokens = list(lexer)
    except ValueError:
        return
    start = True
    runner = None
    skip_value = False
    array = False  # inside NAME=( ... ): words, not commands
    after_assignment = False
    declaring = False  # after local, export, ...: names and assignments
    for token in tokens:
        if array:
            array = token != ")"
            continue
        if after_assignment and token == "(":
            array, after_assignment = True, False
            continue
        after_assignment = False
        if token and set(token) <= set(";&|()"):
            # After a subshell's end come redirections, not a command.
            start, runner, declaring = token != ")", None, False
            continue
        if token and set(token) <= set("<>"):
            skip_value = True
            continue
        if skip_value:
            skip_value = False
            continue
        assignment = re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?\+?=.*", token, re.S)
        if declaring:
            after_assignment = bool(assignment) and token.endswith("=")
            continue
        if not start:
            continue
        if token in DECLARERS:
            start, declaring = False, True
            continue
        if re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?\+?=.*", token, re.S):
            after_assignment = token.endswith("=")
            continue  # an assignment before the command
        if runner and token.startswith("-"):
            if token in OPTIONS_WITH_VALUE.get(runner, ()):
                skip_value = True
            continue
        if runner == "flock" and not token.startswith("-"):
            runner = None  # the lock's file or descriptor; the program may follow
            continue
        if token in RUNNERS:
            runner = token
            continue
        start, runner = False, None
        if token.endswith(")") or token.startswith(("$", "-", "'", '"')) or token in functions:
            continue
        if token in SHELL_WORDS:
            continue
        if "/" in token:
            if token.startswith(BIN_DIRS):
                yield token.rsplit("/", 1)[1]
            continue  # the project's own scripts and programs
        if re.fullmatch(r"[A-Za-z0-9][A-Za-z0-9._+-]*", token):
            yield token


FUNCTION = re.compile(r"^\s*(?:function\s+)?([A-Za-z_][\w-]*)\s*\(\)", re.M)


def scan_shell(text, functions=frozenset()):
    functions = functions | set(FUNCTION.findall(text))
    for line in logical_lines(text):
        yield from shell_commands(line, functions)
    # A compiler handed to CMake by name.
    yield from re.findall(r"-DCMAKE_\w*COMPILER=([A-Za-z0-9][\w.+-]*)", text)


# ---- Python, CMake, JavaScript ---------------------------------------------

def scan_python(text, path, functions):
    programs, modules = set(), set()
    for m in re.finditer(r"\[\s*(['\"])([^'\"]+)\1", text):
        word = m.group(2)
        preceded = text[max(0, m.start() - 40):m.start()]
        if re.search(r"(run|Popen|check_call|check_output|call)\(\s*$", preceded) or word.startswith(BIN_DIRS):
            if word.startswith(BIN_DIRS):
                programs.add(word.rsplit("/", 1)[1])
            elif "/" not in word:
                programs.add(word)
    for m in re.finditer(r"which\(\s*(['\"])([^'\"]+)\1", text):
        programs.add(m.group(2))
    # Shell commands handed to a shell as a string.
    for m in re.finditer(r"['\"](?:ba)?sh['\"]\s*,\s*['\"]-c['\"]\s*,\s*(['\"])(.*?)\1", text):
        programs.update(scan_shell(m.group(2), functions))
    local = {p.stem for p in path.parent.glob("*.py")}
    for m in re.finditer(r"^\s*(?:from\s+([A-Za-z_]\w*)[\w.]*\s+import|import\s+([A-Za-z_]\w*))", text, re.M):
        name = m.group(1) or m.group(2)
        if name not in sys.stdlib_module_names and name not in local and name != "__future__":
            modules.add(name)
    return programs, modules


def scan_cmake(text):
    programs = set()
    for m in re.finditer(r"find_program\(\s*\w+\s+(?:NAMES\s+)?([^\s)]+)", text):
        programs.add(m.group(1))
    for m in re.finditer(r"\bCOMMAND\s+([^\s)$\"]+)", text):
        if "/" not in m.group(1):
            programs.add(m.group(1))
    return programs


def scan_javascript(text):
    programs = set()
    for m in re.finditer(r"\b(?:spawn|spawnSync|execFile|execFileSync)\(\s*(['\"])([^'\"]+)\1", text):
        programs.add(m.group(2))
    for m in re.finditer(r"\|\|\s*(['\"])([a-z][\w-]*)\1", text):
        if "executablePath" in text[max(0, m.start() - 80):m.start()]:
            programs.add(m.group(2))
    return programs


# ---- the table and the packages ---------------------------------------------

def read_table():
    programs, modules = {}, {}
    for number, line in enumerate(TABLE.read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        if len(words) != 2:
            sys.exit(f"{TABLE.relative_to(ROOT)}:{number}: expected 'PROGRAM PACKAGE', found '{line}'")
        name, package = words
        if name.startswith("python3:"):
            modules[name.split(":", 1)[1]] = package
        else:
            programs[name] = package
    return programs, modules


def installed_by_scripts(files):
    packages = {}
    for m in re.finditer(r'^(SLIDECOOP_\w*PACKAGES)="([^"]*)"', DEPS.read_text(), re.M):
        for word in m.group(2).split():
            packages.setdefault(word, "scripts/deps.sh " + m.group(1))
    for path, kind in files:
        if kind != "shell":
            continue
        for m in re.finditer(r"slidecoop_ensure_packages((?:\s+[a-z0-9][a-z0-9.+-]*)+)\s*($|[;|&)])",
                             path.read_text(errors="replace"), re.M):
            for word in m.group(1).split():
                packages.setdefault(word, path.relative_to(ROOT).as_posix())
    return packages


def base_system():
    """Debian's essential packages and those of required priority: on every system."""
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f", "${Package}\t${Essential}\t${Priority}\n"],
                             check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        sys.exit(f"check_programs: dpkg-query cannot list the packages: {e}")
    base = set()
    for line in out.splitlines():
        name, essential, priority = (line.split("\t") + ["", ""])[:3]
        if essential == "yes" or priority == "required":
            base.add(name)
    return base


def base_programs(base):
    """The programs the base system's packages put on PATH."""
    out = subprocess.run(["dpkg-query", "-L", *sorted(base)], capture_output=True, text=True).stdout
    return {line.rsplit("/", 1)[1] for line in out.splitlines() if line.startswith(BIN_DIRS) and "/" in line}


def main():
    listing = "--list" in sys.argv[1:]
    files = [(p, kind_of(p)) for p in tracked_files() if p.is_file()]
    files = [(p, k) for p, k in files if k]
    called, imported = {}, {}
    # Functions of the shared shell file are known in every script that sources it.
    shared = frozenset(FUNCTION.findall(DEPS.read_text()))
    for path, kind in files:
        text = path.read_text(errors="replace")
        rel = path.relative_to(ROOT).as_posix()
        if kind == "shell":
            programs, modules = set(scan_shell(text, shared)), set()
        elif kind == "python":
            programs, modules = scan_python(text, path, shared)
        elif kind == "cmake":
            programs, modules = scan_cmake(text), set()
        else:
            programs, modules = scan_javascript(text), set()
        for name in programs:
            called.setdefault(name, set()).add(rel)
        for name in modules:
            imported.setdefault(name, set()).add(rel)

    table_programs, table_modules = read_table()
    installed = installed_by_scripts(files)
    base = base_system()
    on_base = base_programs(base)
    if listing:
        for name in sorted(called):
            print(f"{name}\t{table_programs.get(name, '(base)' if name in on_base else '?')}\t"
                  f"{' '.join(sorted(called[name]))}")
        for name in sorted(imported):
            print(f"python3:{name}\t{table_modules.get(name, '?')}\t{' '.join(sorted(imported[name]))}")

    failures = []
    for name in sorted(called):
        if name not in table_programs and name not in on_base:
            failures.append(f"{sorted(called[name])[0]} runs '{name}', which scripts/programs.txt does not name")
    for name in sorted(imported):
        if name not in table_modules:
            failures.append(f"{sorted(imported[name])[0]} imports the Python module '{name}', "
                            "which scripts/programs.txt does not name")
    for name, package in sorted({**table_programs, **{"python3:" + m: p for m, p in table_modules.items()}}.items()):
        if package not in installed and package not in base:
            failures.append(f"'{name}' comes from the package {package}, which no script installs")
    for line in failures:
        print("check_programs: " + line, file=sys.stderr)
    if failures:
        return 1
    from_base = sum(1 for name in called if name not in table_programs)
    print(f"every program the scripts run is installed by them: {len(called)} programs "
          f"({from_base} of the base system) and {len(imported)} Python modules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
