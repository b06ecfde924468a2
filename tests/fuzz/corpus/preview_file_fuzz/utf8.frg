#name MÃ¼ller €
path=d:\фото\a.jpg,keys=,lev=,date=
