<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Barcode detection is not installed</source>
            <translation>바코드 인식이 설치되어 있지 않습니다</translation>
        </message>
        <message>
            <source>fine</source>
            <translation>가늘게</translation>
        </message>
        <message>
            <source>in</source>
            <translation>중간</translation>
        </message>
        <message>
            <source>thick</source>
            <translation>굵게</translation>
        </message>
        <message>
            <source>Rectangular box</source>
            <translation>사각형</translation>
        </message>
        <message>
            <source>oval frame</source>
            <translation>타원</translation>
        </message>
        <message>
            <source>straight line</source>
            <translation>직선</translation>
        </message>
        <message>
            <source>arrow</source>
            <translation>화살표</translation>
        </message>
        <message>
            <source>brush</source>
            <translation>브러시</translation>
        </message>
        <message>
            <source>text</source>
            <translation>텍스트</translation>
        </message>
        <message>
            <source>highlighter pen</source>
            <translation>형광펜</translation>
        </message>
        <message>
            <source>mosaic</source>
            <translation>모자이크</translation>
        </message>
        <message>
            <source>Gaussian blur</source>
            <translation>가우시안 흐림</translation>
        </message>
        <message>
            <source>serial number mark</source>
            <translation>번호 표시</translation>
        </message>
    </context>
</TS>
