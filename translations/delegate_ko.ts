<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>About Veltora Pro</source>
            <translation>Veltora Pro 정보</translation>
        </message>
        <message>
            <source>Instructions for use…</source>
            <translation>사용 안내…</translation>
        </message>
        <message>
            <source>Settings…</source>
            <translation>설정…</translation>
        </message>
        <message>
            <source>Hide Veltora Pro</source>
            <translation>Veltora Pro 숨기기</translation>
        </message>
        <message>
            <source>Exit Veltora Pro</source>
            <translation>Veltora Pro 종료</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>편집</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>실행 취소</translation>
        </message>
        <message>
            <source>Copy</source>
            <translation>복사</translation>
        </message>
        <message>
            <source>Paste</source>
            <translation>붙여넣기</translation>
        </message>
        <message>
            <source>Select all</source>
            <translation>모두 선택</translation>
        </message>
        <message>
            <source>Workbench overview</source>
            <translation>워크벤치 개요</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>닫기</translation>
        </message>
        <message>
            <source>Show/hide suspended capsules</source>
            <translation>플로팅 캡슐 보기/숨기기</translation>
        </message>
        <message>
            <source>Veltora Pro · Click to open the shortcut operation, right-click to open the complete workbench</source>
            <translation>Veltora Pro · 클릭하면 빠른 작업, 오른쪽 클릭하면 전체 워크벤치가 열립니다</translation>
        </message>
        <message>
            <source>Selection toolbar</source>
            <translation>선택 도구 모음</translation>
        </message>
        <message>
            <source>Input composer</source>
            <translation>입력 번역 창</translation>
        </message>
        <message>
            <source>Screenshot translation</source>
            <translation>스크린샷 번역</translation>
        </message>
        <message>
            <source>Office reading bar</source>
            <translation>Office 읽기 막대</translation>
        </message>
        <message>
            <source>Window</source>
            <translation>윈도우</translation>
        </message>
        <message>
            <source>Cut</source>
            <translation>잘라내기</translation>
        </message>
        <message>
            <source>Minimize</source>
            <translation>최소화</translation>
        </message>
    </context>
</TS>
