path=%fotos%\x\#name y.jpg,keys=:showpic:,lev=5,date=ab
xx#name Müller
path=d:\p\1.jpg
path=d:\p\1.jpg
