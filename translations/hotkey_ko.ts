<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Screenshot only mentions text</source>
            <translation>스크린샷에서 텍스트만 추출</translation>
        </message>
        <message>
            <source>Enter translation</source>
            <translation>입력 번역</translation>
        </message>
        <message>
            <source>Whole window OCR</source>
            <translation>창 전체 OCR</translation>
        </message>
        <message>
            <source>Summarize current page</source>
            <translation>현재 페이지 요약</translation>
        </message>
        <message>
            <source>Clipboard history</source>
            <translation>클립보드 기록</translation>
        </message>
        <message>
            <source>Quick translation clipboard</source>
            <translation>클립보드 빠른 번역</translation>
        </message>
        <message>
            <source>%1$@: Registration of %2$@ failed and may have been occupied by other applications.</source>
            <translation>%1$@: %2$@ 등록에 실패했습니다. 다른 애플리케이션에서 사용 중일 수 있습니다.</translation>
        </message>
        <message>
            <source>Press the shortcut key…</source>
            <translation>단축키를 누르세요…</translation>
        </message>
        <message>
            <source>Web page translation</source>
            <translation>웹 페이지 번역</translation>
        </message>
    </context>
</TS>
