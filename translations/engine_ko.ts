<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>The translation service missed some paragraphs, please try again; the original text was not considered as the translation.</source>
            <translation>번역 서비스가 일부 문단을 누락했습니다. 다시 시도해 주세요. 원문은 번역문으로 간주되지 않았습니다.</translation>
        </message>
    </context>
</TS>
