<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Apertium returned a different number of texts than it was given (%1$@ for %2$@)</source>
            <translation>Apertium이 반환한 텍스트 수가 보낸 수와 다릅니다(보낸 %2$@개, 반환 %1$@개)</translation>
        </message>
    </context>
</TS>
