<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>The server's reply is too large.</source>
            <translation>サーバーの応答が大きすぎます。</translation>
        </message>
    </context>
</TS>
