<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Pro current page translation</source>
            <translation>Veltora Pro 当前页译文</translation>
        </message>
    </context>
</TS>
