<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Not saved</source>
            <translation>저장되지 않음</translation>
        </message>
        <message>
            <source>This address is plain http:// to another machine: the key is sent unencrypted.</source>
            <translation>이 주소는 다른 컴퓨터로 가는 암호화되지 않은 http:// 입니다: 키가 암호화되지 않은 채 전송됩니다.</translation>
        </message>
        <message>
            <source>Clipboard history could not be saved: %1$@</source>
            <translation>클립보드 기록을 저장할 수 없습니다: %1$@</translation>
        </message>
        <message>
            <source>Translation history could not be saved: %1$@</source>
            <translation>번역 기록을 저장할 수 없습니다: %1$@</translation>
        </message>
        <message>
            <source>Settings could not be saved: %1$@</source>
            <translation>설정을 저장할 수 없습니다: %1$@</translation>
        </message>
    </context>
</TS>
