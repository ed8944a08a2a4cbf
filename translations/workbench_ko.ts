<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Application</source>
            <translation>애플리케이션</translation>
        </message>
        <message>
            <source>Custom model not configured</source>
            <translation>사용자 지정 모델이 설정되지 않음</translation>
        </message>
        <message>
            <source>Hide the sidebar</source>
            <translation>사이드바 숨기기</translation>
        </message>
        <message>
            <source>Fold into capsule</source>
            <translation>캡슐로 접기</translation>
        </message>
        <message>
            <source>Hide the main window and show the desktop capsule</source>
            <translation>기본 창을 숨기고 데스크톱 캡슐 표시</translation>
        </message>
        <message>
            <source>Show the sidebar</source>
            <translation>사이드바 표시</translation>
        </message>
        <message>
            <source>Not available in this version yet.</source>
            <translation>이 버전에서는 아직 사용할 수 없습니다.</translation>
        </message>
        <message>
            <source>Workspace</source>
            <translation>작업 공간</translation>
        </message>
        <message>
            <source>AI and live</source>
            <translation>지능형 및 실시간</translation>
        </message>
    </context>
</TS>
