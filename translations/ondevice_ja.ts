<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Apertium returned a different number of texts than it was given (%1$@ for %2$@)</source>
            <translation>Apertium が返したテキストの数が送信した数と一致しません（送信 %2$@ 件、返却 %1$@ 件）</translation>
        </message>
    </context>
</TS>
