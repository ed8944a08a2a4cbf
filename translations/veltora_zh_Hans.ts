<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Veltora</name>
    <message>
        <source>Auto detect</source>
        <translation>自动检测</translation>
    </message>
    <message>
        <source>%1$@: %2$@ is duplicated by another item, please modify the shortcut key.</source>
        <translation>%1$@：%2$@ 与其他项目重复，请修改快捷键。</translation>
    </message>
</context>
</TS>
