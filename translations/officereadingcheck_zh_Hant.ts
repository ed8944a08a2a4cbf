<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Pro current page translation</source>
            <translation>Veltora Pro 目前頁面譯文</translation>
        </message>
    </context>
</TS>
