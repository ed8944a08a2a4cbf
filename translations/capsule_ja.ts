<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Switch to alien pet</source>
            <translation>エイリアンペットに切り替え</translation>
        </message>
        <message>
            <source>Switch to minimalist capsules</source>
            <translation>ミニマルカプセルに切り替え</translation>
        </message>
        <message>
            <source>Adsorb to the right side of the screen</source>
            <translation>画面の右端に吸着</translation>
        </message>
        <message>
            <source>Adsorb to the left side of the screen</source>
            <translation>画面の左端に吸着</translation>
        </message>
        <message>
            <source>Automatic roaming</source>
            <translation>自動で歩き回る</translation>
        </message>
        <message>
            <source>Open workbench</source>
            <translation>ワークベンチを開く</translation>
        </message>
        <message>
            <source>Hidden capsule</source>
            <translation>カプセルを隠す</translation>
        </message>
        <message>
            <source>Hide pets</source>
            <translation>ペットを隠す</translation>
        </message>
        <message>
            <source>Veltora Pro Alien Pet</source>
            <translation>Veltora Pro エイリアンペット</translation>
        </message>
    </context>
</TS>
