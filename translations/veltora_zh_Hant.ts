<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Veltora</name>
    <message>
        <source>Auto detect</source>
        <translation>自動偵測</translation>
    </message>
    <message>
        <source>%1$@: %2$@ is duplicated by another item, please modify the shortcut key.</source>
        <translation>%1$@：%2$@ 與其他項目重複，請修改快速鍵。</translation>
    </message>
</context>
</TS>
