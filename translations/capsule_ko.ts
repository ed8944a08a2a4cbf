<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Switch to alien pet</source>
            <translation>외계인 펫으로 전환</translation>
        </message>
        <message>
            <source>Switch to minimalist capsules</source>
            <translation>미니멀 캡슐로 전환</translation>
        </message>
        <message>
            <source>Adsorb to the right side of the screen</source>
            <translation>화면 오른쪽에 붙이기</translation>
        </message>
        <message>
            <source>Adsorb to the left side of the screen</source>
            <translation>화면 왼쪽에 붙이기</translation>
        </message>
        <message>
            <source>Automatic roaming</source>
            <translation>자동으로 돌아다니기</translation>
        </message>
        <message>
            <source>Open workbench</source>
            <translation>워크벤치 열기</translation>
        </message>
        <message>
            <source>Hidden capsule</source>
            <translation>캡슐 숨기기</translation>
        </message>
        <message>
            <source>Hide pets</source>
            <translation>펫 숨기기</translation>
        </message>
        <message>
            <source>Veltora Pro Alien Pet</source>
            <translation>Veltora Pro 외계인 펫</translation>
        </message>
    </context>
</TS>
