<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Injection failed: %1$@</source>
            <translation>挿入に失敗しました: %1$@</translation>
        </message>
    </context>
</TS>
