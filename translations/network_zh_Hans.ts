<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>The server's reply is too large.</source>
            <translation>服务器的回复过大。</translation>
        </message>
    </context>
</TS>
