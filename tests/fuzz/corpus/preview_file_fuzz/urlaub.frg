#name Urlaub 2003
path=d:\fotos\a.jpg,keys=:berg:see:,lev=3,date=2003jul01
path=d:\fotos\b.jpg,keys=,lev=,date=20030000

