<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Operation timeout (%1$@ seconds).</source>
            <translation>操作超时（%1$@ 秒）。</translation>
        </message>
    </context>
</TS>
