<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Press and hold the title bar and drag the floating layer</source>
            <translation>按住標題列並拖曳浮動層</translation>
        </message>
    </context>
</TS>
