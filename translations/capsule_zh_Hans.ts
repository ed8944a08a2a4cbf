<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Switch to alien pet</source>
            <translation>切换为外星人宠物</translation>
        </message>
        <message>
            <source>Switch to minimalist capsules</source>
            <translation>切换为极简胶囊</translation>
        </message>
        <message>
            <source>Adsorb to the right side of the screen</source>
            <translation>吸附到屏幕右侧</translation>
        </message>
        <message>
            <source>Adsorb to the left side of the screen</source>
            <translation>吸附到屏幕左侧</translation>
        </message>
        <message>
            <source>Automatic roaming</source>
            <translation>自动漫游</translation>
        </message>
        <message>
            <source>Open workbench</source>
            <translation>打开工作台</translation>
        </message>
        <message>
            <source>Hidden capsule</source>
            <translation>隐藏胶囊</translation>
        </message>
        <message>
            <source>Hide pets</source>
            <translation>隐藏宠物</translation>
        </message>
        <message>
            <source>Veltora Pro Alien Pet</source>
            <translation>Veltora Pro 外星人宠物</translation>
        </message>
    </context>
</TS>
