<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>The clipboard history cannot be read: %1$@</source>
            <translation>클립보드 기록을 읽을 수 없습니다: %1$@</translation>
        </message>
        <message>
            <source>The clipboard history is not in the expected format: %1$@</source>
            <translation>클립보드 기록의 형식이 올바르지 않습니다: %1$@</translation>
        </message>
        <message>
            <source>The clipboard history is damaged: %1$@</source>
            <translation>클립보드 기록이 손상되었습니다: %1$@</translation>
        </message>
        <message>
            <source>A clipboard image could not be copied: %1$@</source>
            <translation>클립보드 이미지를 복사할 수 없습니다: %1$@</translation>
        </message>
        <message>
            <source>Image %1$@×%2$@</source>
            <translation>이미지 %1$@×%2$@</translation>
        </message>
        <message>
            <source>All types</source>
            <translation>모든 유형</translation>
        </message>
        <message>
            <source>Text only</source>
            <translation>텍스트만</translation>
        </message>
        <message>
            <source>Links only</source>
            <translation>링크만</translation>
        </message>
        <message>
            <source>Images only</source>
            <translation>이미지만</translation>
        </message>
        <message>
            <source>All</source>
            <translation>전체</translation>
        </message>
        <message>
            <source>Clipboard</source>
            <translation>클립보드</translation>
        </message>
    </context>
</TS>
