<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>not supported by the running instance</source>
            <translation>正在运行的实例不支持此操作</translation>
        </message>
        <message>
            <source>The running instance closed the connection without an answer.</source>
            <translation>正在运行的实例未作回答就关闭了连接。</translation>
        </message>
        <message>
            <source>Veltora Pro is not running. Start it, then run the tool again.</source>
            <translation>Veltora Pro 未在运行。请先启动它，再运行此工具。</translation>
        </message>
    </context>
</TS>
