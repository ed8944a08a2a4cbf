<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Interface language</source>
            <translation>인터페이스 언어</translation>
        </message>
        <message>
            <source>Operation completed · Click to expand to view results</source>
            <translation>작업 완료 · 클릭하여 펼치면 결과를 볼 수 있습니다</translation>
        </message>
    </context>
</TS>
