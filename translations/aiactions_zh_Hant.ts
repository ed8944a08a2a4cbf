<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Natural</source>
            <translation>自然</translation>
        </message>
        <message>
            <source>Professional</source>
            <translation>專業</translation>
        </message>
        <message>
            <source>Friendly</source>
            <translation>友善</translation>
        </message>
        <message>
            <source>Concise</source>
            <translation>簡潔</translation>
        </message>
        <message>
            <source>Polite</source>
            <translation>禮貌</translation>
        </message>
        <message>
            <source>Japanese Business</source>
            <translation>日式商務</translation>
        </message>
        <message>
            <source>Customer Support</source>
            <translation>客服</translation>
        </message>
    </context>
</TS>
