<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Natural</source>
            <translation>자연스럽게</translation>
        </message>
        <message>
            <source>Professional</source>
            <translation>전문적</translation>
        </message>
        <message>
            <source>Friendly</source>
            <translation>친근하게</translation>
        </message>
        <message>
            <source>Concise</source>
            <translation>간결하게</translation>
        </message>
        <message>
            <source>Polite</source>
            <translation>정중하게</translation>
        </message>
        <message>
            <source>Japanese Business</source>
            <translation>일본식 비즈니스</translation>
        </message>
        <message>
            <source>Customer Support</source>
            <translation>고객 지원</translation>
        </message>
    </context>
</TS>
