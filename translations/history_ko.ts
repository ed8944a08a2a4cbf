<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Selection</source>
            <translation>선택 텍스트</translation>
        </message>
        <message>
            <source>In-place translation of input box</source>
            <translation>입력란 제자리 번역</translation>
        </message>
        <message>
            <source>Input</source>
            <translation>입력</translation>
        </message>
        <message>
            <source>Workspace</source>
            <translation>작업 공간</translation>
        </message>
        <message>
            <source>Writing</source>
            <translation>글쓰기</translation>
        </message>
        <message>
            <source>The history file cannot be read: %1$@</source>
            <translation>기록 파일을 읽을 수 없습니다: %1$@</translation>
        </message>
        <message>
            <source>The history file is not in the expected format: %1$@</source>
            <translation>기록 파일의 형식이 올바르지 않습니다: %1$@</translation>
        </message>
        <message>
            <source>The history could not be saved: %1$@</source>
            <translation>기록을 저장할 수 없습니다: %1$@</translation>
        </message>
    </context>
</TS>
