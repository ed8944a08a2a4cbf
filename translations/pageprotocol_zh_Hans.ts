<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Injection failed: %1$@</source>
            <translation>注入失败：%1$@</translation>
        </message>
    </context>
</TS>
