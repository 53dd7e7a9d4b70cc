#!/usr/bin/env python3
# Usage: python3 scripts/public_members.py [-v] HEADER...  (the twelve largest, most first;
# -v lists the members of those over 40).
# Public members per class or struct in headers: each declaration or inline
# definition at the class's own brace depth inside a public section (a struct
# starts public); nested types count once; using/friend/enum do not count.
import re,sys
res=[]
verbose='-v' in sys.argv
for f in [a for a in sys.argv[1:] if a!='-v']:
    src=open(f).read()
    src=re.sub(r'//[^\n]*','',src)
    src=re.sub(r'/\*.*?\*/','',src,flags=re.S)
    for m in re.finditer(r'\b(class|struct)\s+(\w+)\s*(final\s*)?(:[^{;()]*)?\{',src):
        kind,name=m.group(1),m.group(2)
        i=m.end(); depth=1; access='public' if kind=='struct' else 'private'
        members=[]; stmt=''
        while i<len(src) and depth>0:
            c=src[i]
            if c=='{':
                depth+=1
                if depth==2 and access=='public' and stmt.strip() and not re.match(r'\s*(enum)\b',stmt): members.append(stmt.strip()); stmt='#body'
            elif c=='}':
                depth-=1
                if depth==1 and stmt=='#body': stmt=''
            elif depth==1:
                if c==';':
                    st=stmt.strip()
                    if st and st!='#body' and access=='public' and not re.match(r'(using|friend|static_assert|typedef|enum)\b',st):
                        members.append(st)
                    stmt=''
                else:
                    if stmt=='#body': stmt=''
                    stmt+=c
                    mm=re.search(r'(?<!:)\b(public|private|protected)\s*:$',stmt)
                    if mm: access=mm.group(1); stmt=''
            i+=1
        res.append((len(members),name,f,members))
for c,n,f,ms in sorted(res,key=lambda r:-r[0])[:12]:
    print(c,n,f)
    if verbose and c>40:
        for x in ms: print('   ',' '.join(x.split())[:90])
