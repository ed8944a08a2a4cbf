<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Press and hold the title bar and drag the floating layer</source>
            <translation>제목 표시줄을 누른 채로 드래그하여 플로팅 레이어를 이동합니다</translation>
        </message>
    </context>
</TS>
