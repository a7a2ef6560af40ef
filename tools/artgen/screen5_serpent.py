"""Screen 5's serpent, drawn as pixel maps (one letter a colour, as in
screen5.COLOURS; '.' leaves the pixel alone): the halves of the coil that
pass behind the grip, the halves in front of it with the neck rising to
the head, and the tail swinging out right from the coil's lowest turn and
down into the blood. Each map's origin is its (x, y) in pixels."""

BACK_XY = (29, 143)
BACK = [
    ".........kkkkkkkkkk....",  # 143
    ".......kkeeeeefffeek...",  # 144
    ".....kkffeeeeeeeeeeek..",  # 145
    "....kffffeeeeeeeeeeeek.",  # 146
    "...kfffeeeeeeeeeeeeeekk",  # 147
    "..kffeeeeeeyyyyyyeeeekk",  # 148
    "..kfeeeeyeeyyyyyyyeeeyk",  # 149
    ".kffeeyyykkkkkkkkkyeeyk",  # 150
    ".kfeeyykkkk......keeeyk",  # 151
    "kffeyykk..........keek.",  # 152
    "keeeyk.............kk..",  # 153
    "keeekk.................",  # 154
    "keeekk.................",  # 155
    "keeek..................",  # 156
    ".keek..................",  # 157
    "..kk...................",  # 158
]

FRONT_XY = (24, 128)
FRONT = [
    "..eek.......................",  # 128
    ".keek.......................",  # 129
    "kfeeek......................",  # 130
    "kfeeek......................",  # 131
    "kfeeeyk.....................",  # 132
    "kfeeeyk.....................",  # 133
    "kffeeyk.....................",  # 134
    "kfeeeyyk....................",  # 135
    "kfeeeeyk....................",  # 136
    "kffeeeyk....................",  # 137
    "kfeeeeyk....................",  # 138
    ".kfeeeyk....................",  # 139
    ".kfffeykk...................",  # 140
    ".kffeeeyk...................",  # 141
    "..kffeeyk...................",  # 142
    "..kkfeeeyk..................",  # 143
    "...kfeeeyk..................",  # 144
    "...kkfeeykk.................",  # 145
    "....kfeekffk............eek.",  # 146
    "....kkkkefffkkkkkkkkkkkkeek.",  # 147
    "....keyeeeffffffffeeeeeeeek.",  # 148
    ".....kyeeeeffeeeeefffffeeeek",  # 149
    ".....kkyeeee" "effeee" "eeeeeeeee" "k",  # 150
    "......kkyyeeeeeeeeeeeeeeeekk",  # 151
    "......kkkyyyeeeeeeeeeeeeyyk.",  # 152
    ".....kfekkyyyyeeeeeeeeeyykk.",  # 153
    ".....kffekkkyyyyyeeyyyyykk..",  # 154
    ".....kfeeykkkkkkyyyyykkkk...",  # 155
    ".....kfeeffk..kkkkkkkkkk....",  # 156
    ".....kffeeffkk........kek...",  # 157
    "......kfeefffkkkk..kkkeeek..",  # 158
    "......kkfeeefffeekkkffeeek..",  # 159
    ".......kyeffffeffffeeeeeek..",  # 160
    "........kyyeeeeeeeeeeeeeyk..",  # 161
    ".........kyyyeeeeeeeeeeykk..",  # 162
    "..........kkyyyyeeeeyyykk...",  # 163
    "...........kkkkyyyyyykkk....",  # 164
    "............................",  # 165
]

TAIL_XY = (47, 156)
TAIL = [
    "kkk.....................",  # 156
    "fffkk...................",  # 157
    "fffefkk.................",  # 158
    "eeffeffkk...............",  # 159
    "eeeeefffekk.............",  # 160
    "yeeeeeeffefk............",  # 161
    "yyyyeeeeeffek...........",  # 162
    "kkyyyyeeeeefek..........",  # 163
    "..kkkyyyeeeeffk.........",  # 164
    ".....kkyyyeeeefk........",  # 165
    ".......kkyyeeeefk.......",  # 166
    ".........kyyeeeeffk.....",  # 167
    "..........kkyyeeeefk....",  # 168
    "............kkyyeeeefk..",  # 169
    "..............kyyeeeek..",  # 170
    "...............kyyeeeek.",  # 171
    "...............kyyeeeek.",  # 172
    "...............kyyeeeek.",  # 173
    "................kyeeeek.",  # 174
    "................kyyeeek.",  # 175
    "................kyeeeek.",  # 176
    "................kyeeek..",  # 177
    "................kyeeek..",  # 178
    ".................kyeek..",  # 179
    ".................kyeek..",  # 180
    ".................kyek...",  # 181
    ".................kyek...",  # 182
    "..................kek...",  # 183
    "..................kek...",  # 184
    "..................kek...",  # 185
]
