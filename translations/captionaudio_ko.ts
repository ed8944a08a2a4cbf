<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Caption audio is not installed</source>
            <translation>자막 오디오 구성 요소가 설치되어 있지 않습니다</translation>
        </message>
        <message>
            <source>Speech recognition is not installed</source>
            <translation>음성 인식이 설치되어 있지 않습니다</translation>
        </message>
        <message>
            <source>No sound server is running (%1$@).</source>
            <translation>실행 중인 사운드 서버가 없습니다(%1$@).</translation>
        </message>
        <message>
            <source>No available monitor is detected and system audio capture cannot be started.</source>
            <translation>사용 가능한 모니터가 감지되지 않아 시스템 오디오 캡처를 시작할 수 없습니다.</translation>
        </message>
        <message>
            <source>The sound server refused to record: %1$@</source>
            <translation>사운드 서버가 녹음을 거부했습니다: %1$@</translation>
        </message>
        <message>
            <source>The sound server stopped the recording: %1$@</source>
            <translation>사운드 서버가 녹음을 중지했습니다: %1$@</translation>
        </message>
    </context>
</TS>
