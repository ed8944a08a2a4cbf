<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Only an installed copy of Veltora Pro can connect a browser. Install it under %1$@, then connect again.</source>
            <translation>설치된 Veltora Pro만 브라우저를 연결할 수 있습니다. %1$@ 아래에 설치한 다음 다시 연결하세요.</translation>
        </message>
        <message>
            <source>The folder %1$@ could not be created.</source>
            <translation>%1$@ 폴더를 만들 수 없습니다.</translation>
        </message>
        <message>
            <source>The file %1$@ could not be written: %2$@</source>
            <translation>%1$@ 파일을 쓸 수 없습니다: %2$@</translation>
        </message>
    </context>
</TS>
