<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>%1$@ is not available yet.</source>
            <translation>%1$@ 暂不可用。</translation>
        </message>
    </context>
</TS>
