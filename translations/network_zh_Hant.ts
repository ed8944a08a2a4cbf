<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>The server's reply is too large.</source>
            <translation>伺服器的回應過大。</translation>
        </message>
    </context>
</TS>
