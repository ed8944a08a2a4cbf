<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Could not write %1$@: %2$@</source>
            <translation>無法寫入 %1$@：%2$@</translation>
        </message>
        <message>
            <source>Nothing was drawn.</source>
            <translation>沒有繪製出任何內容。</translation>
        </message>
    </context>
</TS>
