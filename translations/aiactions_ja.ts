<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Natural</source>
            <translation>自然</translation>
        </message>
        <message>
            <source>Professional</source>
            <translation>ビジネス</translation>
        </message>
        <message>
            <source>Friendly</source>
            <translation>フレンドリー</translation>
        </message>
        <message>
            <source>Concise</source>
            <translation>簡潔</translation>
        </message>
        <message>
            <source>Polite</source>
            <translation>丁寧</translation>
        </message>
        <message>
            <source>Japanese Business</source>
            <translation>日本語ビジネス敬語</translation>
        </message>
        <message>
            <source>Customer Support</source>
            <translation>カスタマーサポート</translation>
        </message>
    </context>
</TS>
