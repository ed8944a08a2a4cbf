<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>The current document cannot be read. Please check the screen recording permission or reopen the document translation.</source>
            <translation>현재 문서를 읽을 수 없습니다. 화면 기록 권한을 확인하거나 문서 번역을 다시 여세요.</translation>
        </message>
        <message>
            <source>The document window has changed, please try again.</source>
            <translation>문서 창이 변경되었습니다. 다시 시도하세요.</translation>
        </message>
        <message>
            <source>The current page area cannot be read.</source>
            <translation>현재 페이지 영역을 읽을 수 없습니다.</translation>
        </message>
        <message>
            <source>The window image cannot be taken: the display does not offer the Composite extension.</source>
            <translation>창 이미지를 가져올 수 없습니다: 디스플레이가 Composite 확장을 제공하지 않습니다.</translation>
        </message>
        <message>
            <source>The window image cannot be taken: the window is no longer shown.</source>
            <translation>창 이미지를 가져올 수 없습니다: 창이 더 이상 표시되지 않습니다.</translation>
        </message>
    </context>
</TS>
