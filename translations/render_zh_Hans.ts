<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Could not write %1$@: %2$@</source>
            <translation>无法写入 %1$@：%2$@</translation>
        </message>
        <message>
            <source>Nothing was drawn.</source>
            <translation>没有绘制出任何内容。</translation>
        </message>
    </context>
</TS>
