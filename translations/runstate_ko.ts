<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Current application quick translation</source>
            <translation>현재 앱 빠른 번역</translation>
        </message>
        <message>
            <source>Select the text or focus input box and click Action.</source>
            <translation>텍스트를 선택하거나 입력란에 포커스를 둔 뒤 동작을 클릭하세요.</translation>
        </message>
        <message>
            <source>Open results overlay</source>
            <translation>결과 오버레이 열기</translation>
        </message>
        <message>
            <source>Canceled, can start again.</source>
            <translation>취소되었습니다. 다시 시작할 수 있습니다.</translation>
        </message>
        <message>
            <source>Accessibility (AX)</source>
            <translation>손쉬운 사용(AX)</translation>
        </message>
        <message>
            <source>Screen OCR</source>
            <translation>화면 OCR</translation>
        </message>
        <message>
            <source>Original document</source>
            <translation>원본 문서</translation>
        </message>
    </context>
</TS>
