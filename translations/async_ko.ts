<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Operation timeout (%1$@ seconds).</source>
            <translation>작업 시간이 초과되었습니다(%1$@초).</translation>
        </message>
    </context>
</TS>
