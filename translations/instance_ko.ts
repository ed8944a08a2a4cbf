<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Pro cannot make sure that it runs only once, so it does not start.</source>
            <translation>Veltora Pro가 하나만 실행되도록 보장할 수 없어 시작하지 않습니다.</translation>
        </message>
        <message>
            <source>The folder %1$@ is not private to this user.</source>
            <translation>폴더 %1$@이(가) 이 사용자 전용이 아닙니다.</translation>
        </message>
        <message>
            <source>Veltora Pro is already running, and the addresses given are too long to hand over to it.</source>
            <translation>Veltora Pro가 이미 실행 중이지만 지정한 주소가 너무 길어 전달할 수 없습니다.</translation>
        </message>
        <message>
            <source>Veltora Pro is already running but does not answer. Try again, or quit the running Veltora Pro first.</source>
            <translation>Veltora Pro가 이미 실행 중이지만 응답하지 않습니다. 다시 시도하거나 실행 중인 Veltora Pro를 먼저 종료하세요.</translation>
        </message>
    </context>
</TS>
