<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Pro current page translation</source>
            <translation>Veltora Pro 현재 페이지 번역</translation>
        </message>
    </context>
</TS>
