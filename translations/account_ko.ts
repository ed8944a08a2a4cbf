<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Cloud can't be reached right now: %1$@</source>
            <translation>지금은 Veltora Cloud에 연결할 수 없습니다: %1$@</translation>
        </message>
        <message>
            <source>Your Veltora Cloud session has ended. Please sign in again.</source>
            <translation>Veltora Cloud 세션이 종료되었습니다. 다시 로그인하세요.</translation>
        </message>
        <message>
            <source>You have used up this month's Veltora Cloud character quota.</source>
            <translation>이번 달 Veltora Cloud 문자 할당량을 모두 사용했습니다.</translation>
        </message>
        <message>
            <source>Your Veltora Cloud account is currently suspended. Contact support or switch to Custom Model (BYOK).</source>
            <translation>Veltora Cloud 계정이 현재 정지되어 있습니다. 지원팀에 문의하거나 사용자 지정 모델(BYOK)로 전환하세요.</translation>
        </message>
    </context>
</TS>
