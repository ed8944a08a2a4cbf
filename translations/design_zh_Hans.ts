<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Press and hold the title bar and drag the floating layer</source>
            <translation>按住标题栏并拖动浮层</translation>
        </message>
    </context>
</TS>
