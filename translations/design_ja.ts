<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Press and hold the title bar and drag the floating layer</source>
            <translation>タイトルバーを押したままドラッグしてフローティングレイヤーを移動します</translation>
        </message>
    </context>
</TS>
