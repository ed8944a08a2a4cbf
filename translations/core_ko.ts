<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ is not available yet.</source>
            <translation>%1$@은(는) 아직 사용할 수 없습니다.</translation>
        </message>
    </context>
</TS>
