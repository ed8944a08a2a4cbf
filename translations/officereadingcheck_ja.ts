<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Pro current page translation</source>
            <translation>Veltora Pro 現在のページの翻訳</translation>
        </message>
    </context>
</TS>
