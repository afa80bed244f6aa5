#!/usr/bin/env python3
"""Checks, in the machine code of the calculation core, that every x87 instruction
whose result depends on the control word runs while the core's own control word is
set, never under the caller's.

    tools/check-x87-order.py [--show] LIBRARY

LIBRARY is the core library of an i686 build (build/win32/core/libostrafel_core.a),
or any i686 object or library (tests/x87 holds small ones that break each rule).

Every function that loads the control word (fldcw) is an entry: the check walks each
of its paths from the first instruction, the caller's word in force. It follows the
words that the code saves (fnstcw), copies, masks (and, or) and loads (fldcw), so it
knows at each fldcw whether the word loaded is the caller's, the core's (64-bit
precision, rounding to nearest, every exception masked, the other bits the
caller's) or something else. On every path:
  - an instruction whose result depends on the precision or rounding control
    (arithmetic, square root, rounding to an integer, stores to 32- or 64-bit
    memory) and a call to a function of the library that holds one, runs only
    while the core's word is in force;
  - every fldcw loads the caller's word or the core's, as far as the check can
    trace it; a word it cannot trace is a fault;
  - every call goes to a function the check can name: a call through a pointer
    could run code that computes, under either word;
  - the caller's word is back when the function returns.
A store of a float or double right after a call is exact under any word when the
callee returns a value of that type (the i386 calling convention hands it over on
the x87 stack, already of its type); it is exempt only when the callee is in the
library and loads its result as a float or double just before it returns, never
after a call that returns a long double, whose store rounds.
Words are known by the registers and the memory operands that hold them, as the
compiler keeps them in its own stack slots; a word written through another pointer
is not seen, and a word the check does not see is one it cannot trace.
Functions without fldcw that hold such instructions, directly or by calls, are
called from an entry under the core's word (checked above); the ones other code can
call must say so in their name ("InScope"). With --show, the disassembly of each
entry is printed too.
"""
import re
import subprocess
import sys
from collections import defaultdict

OBJDUMP = "i686-w64-mingw32-objdump"

# Precision control applies to these; rounding control to them and to every store
# or load that rounds (Intel SDM vol. 1, 8.1.5).
ARITHMETIC = re.compile(
    r"^f(i?(add|sub|subr|mul|div|divr)[slq]?p?|sqrt|rndint|scale|prem1?|"
    r"2xm1|yl2x|yl2xp1|sin|cos|sincos|ptan|patan|"
    r"ldl2t|ldl2e|ldpi|ldlg2|ldln2)$"
)
ROUNDING_STORE = re.compile(r"^f(st|stp)[sl]$|^fistp?[sl]?l?$|^fistp?ll$|^fistp?q$")

FUNCTION = re.compile(r"^([0-9a-f]+) <(.*)>:$")
INSTRUCTION = re.compile(r"^\s*([0-9a-f]+):\s+(\S+)\s*(.*)$")
RELOCATION = re.compile(r"^\s*([0-9a-f]+):\s+(DISP32|dir32|secrel32)\s+(.*)$")
TARGET = re.compile(r"^([0-9a-f]+) <(.*)>$")


# The bits the core sets: exception masks, precision control (64 bits), rounding
# control (to nearest). The others stay the caller's.
CONTROL_BITS = 0x0F3F
CORE_BITS = 0x033F
# x87 instructions that neither push nor pop the register stack nor compute.
X87_CONTROL = {"fldcw", "fnstcw", "fstcw", "fnclex", "fclex", "fwait", "wait", "fnstsw", "fstsw"}


def sensitive(mnemonic):
    return bool(ARITHMETIC.match(mnemonic) or ROUNDING_STORE.match(mnemonic))


def returns_float(function):
    """Whether the function hands back a float or double as such: on each return,
    the last x87 instruction before it loads one."""
    returns = [i for i, (_, m, _, _) in enumerate(function.code) if m.startswith("ret")]
    for r in returns:
        last = next((m for _, m, _, _ in reversed(function.code[:r])
                     if m.startswith("f") and m not in X87_CONTROL), None)
        if last not in ("fldl", "flds"):
            return False
    return bool(returns)


class Function:
    def __init__(self, name):
        self.name = name
        self.code = []  # (address, mnemonic, operands, call target or None)

    def rounding(self, functions):
        """Indexes of the instructions whose result depends on the control word."""
        moves = self.abi_moves(functions)
        return {i for i, (_, m, _, _) in enumerate(self.code) if sensitive(m) and i not in moves}

    def abi_moves(self, functions):
        """Indexes of the stores that take a float or double result off the x87
        stack right after a call to a function that returns one."""
        moves = set()
        for i in range(1, len(self.code)):
            _, mnemonic, operands, symbol = self.code[i - 1]
            if mnemonic.startswith("call") and re.match(r"^fstp[sl]$", self.code[i][1]):
                callee = functions.get(call_name(self, operands, symbol))
                if callee and returns_float(callee):
                    moves.add(i)
        return moves


def disassemble(library):
    output = subprocess.run(
        [OBJDUMP, "-d", "-r", "-C", "--no-show-raw-insn", library],
        check=True, capture_output=True, text=True).stdout
    functions = {}
    current = None
    for line in output.splitlines():
        m = FUNCTION.match(line)
        if m:
            current = functions.setdefault(m.group(2), Function(m.group(2)))
            continue
        if current is None:
            continue
        r = RELOCATION.match(line)
        if r and current.code:
            address, mnemonic, operands, _ = current.code[-1]
            if mnemonic.startswith("call") or mnemonic.startswith("jmp"):
                # The symbol of a call to another section or object.
                symbol = r.group(3).strip()
                current.code[-1] = (address, mnemonic, operands, symbol)
            continue
        m = INSTRUCTION.match(line)
        if m:
            current.code.append((int(m.group(1), 16), m.group(2), m.group(3).strip(), None))
    return functions


def branch_target(operands):
    m = TARGET.match(operands)
    return (int(m.group(1), 16), m.group(2)) if m else None


def call_name(function, operands, symbol):
    """The function a call or tail jump goes to, or None for a jump inside."""
    target = branch_target(operands)
    if target and "+0x" not in target[1] and target[1] != function.name:
        return target[1]
    if symbol:
        return symbol
    if target and target[1].split("+0x")[0] != function.name:
        return target[1].split("+0x")[0]
    return None


def holds_sensitive(functions):
    """Names of the functions without fldcw that run sensitive code, directly or by calls."""
    direct = set()
    calls = defaultdict(set)
    for f in functions.values():
        if any(m == "fldcw" for _, m, _, _ in f.code):
            continue
        rounding = f.rounding(functions)
        for i, (_, mnemonic, operands, symbol) in enumerate(f.code):
            if i in rounding:
                direct.add(f.name)
            elif mnemonic.startswith("call") or mnemonic.startswith("jmp"):
                name = call_name(f, operands, symbol)
                if name:
                    calls[f.name].add(name)
    result = set(direct)
    changed = True
    while changed:
        changed = False
        for caller, callees in calls.items():
            if caller not in result and callees & result:
                result.add(caller)
                changed = True
    return result


# A control word as the code holds it: (known, value), the bits set to a constant
# and their values; every other bit is the caller's.
CALLERS_WORD = (0, 0)
# Each general register by its 32-bit name, with the names of its parts.
REGISTERS = {"eax": ("ax", "al", "ah"), "ebx": ("bx", "bl", "bh"), "ecx": ("cx", "cl", "ch"),
             "edx": ("dx", "dl", "dh"), "esi": ("si",), "edi": ("di",), "ebp": ("bp",),
             "esp": ("sp",)}
PART_OF = {part: full for full, parts in REGISTERS.items() for part in (full, *parts)}
BYTE_REGISTERS = {"%al", "%ah", "%bl", "%bh", "%cl", "%ch", "%dl", "%dh"}
IMMEDIATE = re.compile(r"^\$(0x[0-9a-f]+|[0-9]+)$")
# Instructions that write none of their operands (of the x87 ones, all but stores).
READS_ONLY = re.compile(r"^(cmp|test|bt|push|ucomis|comis|j|call|ret|nop|f)")
X87_STORE = re.compile(r"^f(n?st|ist|isttp|bstp|nsave|save)")


def is_core(word):
    return word[0] & CONTROL_BITS == CONTROL_BITS and word[1] & CONTROL_BITS == CORE_BITS


def is_callers(word):
    return word[0] & CONTROL_BITS == 0


def split_operands(operands):
    """AT&T operands, split at the commas outside parentheses."""
    parts, depth, current = [], 0, ""
    for c in operands:
        depth += (c == "(") - (c == ")")
        if c == "," and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += c
    return [p.strip() for p in parts + [current] if p.strip()]


def location(operand):
    """The key of a general register (its 32-bit name) or of a memory operand, or None."""
    if operand.startswith("%"):
        return PART_OF.get(operand[1:])
    if "(" in operand or re.match(r"^(-?0x[0-9a-f]+|[0-9]+)$", operand):
        return operand
    return None


class Words:
    """The control words that registers and memory hold on one path."""

    def __init__(self, held=None):
        self.held = dict(held or {})

    def key(self):
        return frozenset(self.held.items())

    def forget(self, place):
        self.held.pop(place, None)
        if place in REGISTERS:
            # A register changed: memory addressed through it is somewhere else now.
            for other in [k for k in self.held if f"%{place}" in k]:
                del self.held[other]

    def step(self, mnemonic, operands, current):
        """Follows one instruction that is not a branch, a call or a return."""
        ops = split_operands(operands)
        places = [location(o) for o in ops]
        if mnemonic in ("fnstcw", "fstcw") and places and places[0]:
            self.held[places[0]] = current
            return
        if re.match(r"^mov(w|l|zwl|swl)?$", mnemonic) and len(ops) == 2 and places[1]:
            source = self.held.get(places[0]) if places[0] else None
            value = IMMEDIATE.match(ops[0])
            self.forget(places[1])
            if source is not None and ops[0] not in BYTE_REGISTERS:
                self.held[places[1]] = source
            elif value:
                self.held[places[1]] = (0xFFFF, int(value.group(1), 0) & 0xFFFF)
            return
        if mnemonic in ("and", "andw", "andl", "or", "orw", "orl") and len(ops) == 2:
            value = IMMEDIATE.match(ops[0])
            word = self.held.get(places[1]) if places[1] else None
            if value and word is not None:
                bits = int(value.group(1), 0) & 0xFFFF
                if mnemonic.startswith("and"):
                    self.held[places[1]] = (word[0] | (~bits & 0xFFFF), word[1] & bits)
                else:
                    self.held[places[1]] = (word[0] | bits, word[1] | bits)
                return
        if mnemonic.startswith(("push", "pop", "leave")):
            self.forget("esp")
        if READS_ONLY.match(mnemonic) and not X87_STORE.match(mnemonic):
            return
        for place in places:
            if place:
                self.forget(place)

    def after_call(self):
        # The callee may change the scratch registers; one that removes its own
        # arguments (stdcall) moves %esp, so what is addressed through it is lost.
        for register in ("eax", "ecx", "edx", "esp"):
            self.forget(register)


def check_entry(function, functions, sensitive_functions):
    """Faults found on the paths of one function that switches the control word."""
    index = {a: i for i, (a, *_) in enumerate(function.code)}
    rounding = function.rounding(functions)
    faults = []
    seen = set()
    # (instruction index, the control word in force, the words the code holds)
    stack = [(0, CALLERS_WORD, Words())]
    while stack:
        i, word, words = stack.pop()
        if i >= len(function.code) or (i, word, words.key()) in seen:
            continue
        seen.add((i, word, words.key()))
        address, mnemonic, operands, symbol = function.code[i]
        where = f"{function.name}+{address - function.code[0][0]:#x}: {mnemonic} {operands}".rstrip()
        if word is None:
            # After a word the check could not accept, which is a fault already,
            # the path is only followed to see what it reaches.
            if mnemonic.startswith("j") and branch_target(operands):
                target = branch_target(operands)[0]
                if target in index:
                    stack.append((index[target], None, words))
            if not mnemonic.startswith(("ret", "jmp")):
                stack.append((i + 1, None, words))
            continue
        ours = is_core(word)
        if mnemonic == "fldcw":
            loaded = words.held.get(location(operands))
            if loaded is None:
                faults.append(f"loads a control word the check cannot trace: {where}")
            elif not is_core(loaded) and not is_callers(loaded):
                faults.append(f"loads a control word that is neither the core's nor the caller's: {where}")
                loaded = None
            stack.append((i + 1, loaded, words))
            continue
        if i in rounding and not ours:
            faults.append(f"under the caller's control word: {where}")
        if mnemonic.startswith("call"):
            name = call_name(function, operands, symbol)
            if name is None:
                faults.append(f"a call the check cannot follow: {where}")
            elif name in sensitive_functions and not ours:
                faults.append(f"called under the caller's control word: {where}")
            words = Words(words.held)
            words.after_call()
            stack.append((i + 1, word, words))
            continue
        if mnemonic.startswith("ret"):
            if not is_callers(word):
                faults.append(f"returns with the core's control word: {where}")
            continue
        if mnemonic.startswith("j"):
            target = branch_target(operands)
            inside = target and target[0] in index and target[1].split("+0x")[0] == function.name
            if mnemonic.startswith("jmp"):
                if inside:
                    stack.append((index[target[0]], word, words))
                elif operands.startswith("*"):
                    faults.append(f"a jump the check cannot follow: {where}")
                else:  # a tail call
                    if call_name(function, operands, symbol) in sensitive_functions and not ours:
                        faults.append(f"called under the caller's control word: {where}")
                    if not is_callers(word):
                        faults.append(f"leaves with the core's control word: {where}")
                continue
            if inside:
                stack.append((index[target[0]], word, words))
            stack.append((i + 1, word, words))
            continue
        words = Words(words.held)
        words.step(mnemonic, operands, word)
        stack.append((i + 1, word, words))
    # Code that no jump reaches runs only when an exception unwinds: it may switch
    # back, but must not compute.
    reached = {i for i, _, _ in seen}
    for i, (address, mnemonic, operands, _) in enumerate(function.code):
        if i not in reached and i in rounding:
            faults.append(f"unreached code computes: {function.name}: {mnemonic} {operands}")
    return sorted(set(faults))


def main(argv):
    show = "--show" in argv
    args = [a for a in argv if a != "--show"]
    if len(args) != 1:
        print(__doc__.strip().splitlines()[4].strip(), file=sys.stderr)
        return 2
    functions = disassemble(args[0])
    sensitive_functions = holds_sensitive(functions)
    entries = [f for f in functions.values() if any(m == "fldcw" for _, m, _, _ in f.code)]
    faults = []
    for entry in sorted(entries, key=lambda f: f.name):
        entry_faults = check_entry(entry, functions, sensitive_functions)
        faults += entry_faults
        switches = sum(1 for _, m, _, _ in entry.code if m == "fldcw")
        rounding = entry.rounding(functions)
        calls = sorted({call_name(entry, o, s) for _, m, o, s in entry.code
                        if m.startswith("call") and call_name(entry, o, s) in sensitive_functions})
        print(f"{'ok   ' if not entry_faults else 'FAULT'} {entry.name}: {switches} fldcw, "
              f"{len(rounding)} x87 instructions that round"
              + (f", calls {', '.join(calls)}" if calls else ""))
        if show:
            for i, (address, mnemonic, operands, _) in enumerate(entry.code):
                mark = "  <-- switch" if mnemonic == "fldcw" else (
                    "  <-- rounds" if i in rounding else "")
                print(f"    {address:6x}: {mnemonic:8} {operands}{mark}")
    for name in sorted(sensitive_functions):
        public = "anonymous namespace" not in name and not name.startswith("std::")
        if public and "InScope" not in name:
            faults.append(f"{name} computes under whatever control word it finds, "
                          f"yet its name does not say so")
    if not entries:
        faults.append("no function switches the control word: is this the core library?")
    for fault in faults:
        print("FAULT", fault)
    print(f"check-x87-order: {len(entries)} functions switch the control word, "
          f"{len(sensitive_functions)} compute only under a switch; "
          f"{'no fault' if not faults else f'{len(faults)} fault' + ('s' if len(faults) > 1 else '')}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
