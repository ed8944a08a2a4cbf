<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
<context>
    <name>Veltora</name>
    <message>
        <source>Auto detect</source>
        <translation>자동 감지</translation>
    </message>
    <message>
        <source>%1$@: %2$@ is duplicated by another item, please modify the shortcut key.</source>
        <translation>%1$@: %2$@ 이(가) 다른 항목과 중복됩니다. 단축키를 변경하세요.</translation>
    </message>
</context>
</TS>
