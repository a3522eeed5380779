#!/usr/bin/env python3
# Used by bench/job_walk.sh; by hand: job_walk.py PROGRAM TRACE-FOLDER FIRST-FUNCTION LAST-FUNCTION
# Reads `uftrace replay` of one run and the program's symbol table, and prints the walk of a job
# through Ovalith's own source files between two functions: the files entered (a header and its
# source are one file), the threads, the calls from one file into another, the calls that go up
# against the layers' order (callbacks, signals), and the calls that come back into a file the
# walk had already left.
import re, subprocess, sys, collections
binary, trace, start_fn, end_fn = sys.argv[1:5]
layers = ['storage','model','settings','media','platform','process','codecs','commands','engine','jobs','history','tools','automation','cli']
def strip_params(name):
    depth=0
    for i,c in enumerate(name):
        if c=='<': depth+=1
        elif c=='>': depth-=1
        elif c=='(' and depth==0 and not name[i:].startswith('(anonymous'):
            return name[:i]
    return name
units_of = collections.defaultdict(set)
for line in subprocess.run(['nm','-C','-l','--defined-only',binary],capture_output=True,text=True).stdout.splitlines():
    m = re.match(r'^[0-9a-f]+ [tTwW] (.*)\t(\S+):\d+$', line)
    if not m: continue
    name, path = m.groups()
    if '/src/' not in path or '_autogen' in path: continue
    unit = re.sub(r'\.(h|cpp)$','',path.split('/src/',1)[1])
    units_of[strip_params(name)].add(unit)
# Names defined in several files (operator==, qHash) cannot be placed and are left out.
unit_of = {name: next(iter(found)) for name, found in units_of.items() if len(found) == 1}
rows = subprocess.run(['uftrace','replay','-d',trace,'--no-pager'],capture_output=True,text=True).stdout.splitlines()
stacks=collections.defaultdict(list)  # per thread: units (None for foreign frames)
active=False; done=False
units=set(); threads=set(); edges=set(); upward=set(); reentries=0
for line in rows:
    m = re.match(r'^\s*[\d.]*\s*\w*\s*\[\s*(\d+)\]\s\|\s(\s*)(\S.*?)\s*$', line)
    if not m: continue
    tid, indent, call = m.groups()
    if call.startswith('}') or call.startswith('/*'): continue
    depth = len(indent) // 2  # uftrace indents each call by its depth
    st = stacks[tid]
    del st[depth:]
    st.extend([None] * (depth - len(st)))
    name = call.rstrip(' {;')
    if name.endswith('()'): name=name[:-2]
    if not active and name == start_fn: active=True
    unit = unit_of.get(name)
    if active and not done and unit:
        caller = next((u for u in reversed(st) if u), None)
        threads.add(tid)
        if unit not in units: units.add(unit)
        elif unit != caller and unit not in st: reentries+=1
        if caller and caller != unit:
            edges.add((caller, unit))
            a,b = caller.split('/')[0], unit.split('/')[0]
            if a in layers and b in layers and layers.index(b) > layers.index(a):
                upward.add((caller, unit, name))
    st.append(unit)
    if active and name == end_fn: done=True
folders=sorted({u.split('/')[0] for u in units})
print(f"{len(units)} files in {len(folders)} folders, {len(threads)} threads; "
      f"{len(edges)} distinct calls from one file into another, {len(upward)} of them up against "
      f"the layers (callbacks); {reentries} calls back into a file already left")
print('  files: ' + ' '.join(sorted(units)))
for caller, unit, name in sorted(upward):
    print(f'  up: {caller} -> {name}')
