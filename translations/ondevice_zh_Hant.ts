<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Apertium returned a different number of texts than it was given (%1$@ for %2$@)</source>
            <translation>Apertium 傳回的文字數量與送出的不一致（送出 %2$@ 段，傳回 %1$@ 段）</translation>
        </message>
    </context>
</TS>
