<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Could not write %1$@: %2$@</source>
            <translation>%1$@에 쓸 수 없습니다: %2$@</translation>
        </message>
        <message>
            <source>Nothing was drawn.</source>
            <translation>그려진 내용이 없습니다.</translation>
        </message>
        <message>
            <source>The workbench pane “%1$@” has no view in this build.</source>
            <translation>워크벤치 창 “%1$@”에 이 빌드에서 표시할 보기가 없습니다.</translation>
        </message>
    </context>
</TS>
