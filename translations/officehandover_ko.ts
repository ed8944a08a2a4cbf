<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Text selected in the document. Choose an action.</source>
            <translation>문서에서 텍스트를 선택했습니다. 작업을 선택하세요.</translation>
        </message>
    </context>
</TS>
