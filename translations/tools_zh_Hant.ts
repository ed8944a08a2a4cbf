<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>not supported by the running instance</source>
            <translation>正在執行的實例不支援此操作</translation>
        </message>
        <message>
            <source>The running instance closed the connection without an answer.</source>
            <translation>正在執行的實例未作回答就關閉了連線。</translation>
        </message>
        <message>
            <source>Veltora Pro is not running. Start it, then run the tool again.</source>
            <translation>Veltora Pro 未在執行。請先啟動它，再執行此工具。</translation>
        </message>
    </context>
</TS>
