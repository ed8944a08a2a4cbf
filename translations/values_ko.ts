<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ has not been configured yet, please fill it in "Settings".</source>
            <translation>%1$@이(가) 아직 구성되지 않았습니다. "설정"에서 입력해 주세요.</translation>
        </message>
        <message>
            <source>Request failed (HTTP %1$@): %2$@</source>
            <translation>요청 실패(HTTP %1$@): %2$@</translation>
        </message>
        <message>
            <source>The returned content cannot be parsed: %1$@</source>
            <translation>반환된 내용을 해석할 수 없습니다: %1$@</translation>
        </message>
        <message>
            <source>All translation backends failed:
</source>
            <translation>모든 번역 백엔드가 실패했습니다:
</translation>
        </message>
    </context>
</TS>
