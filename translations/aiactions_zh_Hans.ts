<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Natural</source>
            <translation>自然</translation>
        </message>
        <message>
            <source>Professional</source>
            <translation>专业</translation>
        </message>
        <message>
            <source>Friendly</source>
            <translation>友好</translation>
        </message>
        <message>
            <source>Concise</source>
            <translation>简洁</translation>
        </message>
        <message>
            <source>Polite</source>
            <translation>礼貌</translation>
        </message>
        <message>
            <source>Japanese Business</source>
            <translation>日式商务</translation>
        </message>
        <message>
            <source>Customer Support</source>
            <translation>客服</translation>
        </message>
    </context>
</TS>
