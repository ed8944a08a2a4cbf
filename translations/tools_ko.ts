<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>not supported by the running instance</source>
            <translation>실행 중인 인스턴스가 이 작업을 지원하지 않습니다</translation>
        </message>
        <message>
            <source>The running instance closed the connection without an answer.</source>
            <translation>실행 중인 인스턴스가 응답 없이 연결을 닫았습니다.</translation>
        </message>
        <message>
            <source>Veltora Pro is not running. Start it, then run the tool again.</source>
            <translation>Veltora Pro가 실행 중이 아닙니다. 실행한 다음 도구를 다시 실행하세요.</translation>
        </message>
    </context>
</TS>
