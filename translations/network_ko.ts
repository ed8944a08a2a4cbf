<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>The server's reply is too large.</source>
            <translation>서버 응답이 너무 큽니다.</translation>
        </message>
    </context>
</TS>
