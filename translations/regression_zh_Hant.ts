<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Interface language</source>
            <translation>介面語言</translation>
        </message>
        <message>
            <source>Operation completed · Click to expand to view results</source>
            <translation>操作完成 · 點擊展開查看結果</translation>
        </message>
    </context>
</TS>
