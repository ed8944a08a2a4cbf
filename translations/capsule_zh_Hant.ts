<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Switch to alien pet</source>
            <translation>切換為外星人寵物</translation>
        </message>
        <message>
            <source>Switch to minimalist capsules</source>
            <translation>切換為極簡膠囊</translation>
        </message>
        <message>
            <source>Adsorb to the right side of the screen</source>
            <translation>吸附到螢幕右側</translation>
        </message>
        <message>
            <source>Adsorb to the left side of the screen</source>
            <translation>吸附到螢幕左側</translation>
        </message>
        <message>
            <source>Automatic roaming</source>
            <translation>自動漫遊</translation>
        </message>
        <message>
            <source>Open workbench</source>
            <translation>開啟工作台</translation>
        </message>
        <message>
            <source>Hidden capsule</source>
            <translation>隱藏膠囊</translation>
        </message>
        <message>
            <source>Hide pets</source>
            <translation>隱藏寵物</translation>
        </message>
        <message>
            <source>Veltora Pro Alien Pet</source>
            <translation>Veltora Pro 外星人寵物</translation>
        </message>
    </context>
</TS>
