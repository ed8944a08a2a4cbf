<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Apertium returned a different number of texts than it was given (%1$@ for %2$@)</source>
            <translation>Apertium 返回的文本数量与提交的不一致（提交 %2$@ 段，返回 %1$@ 段）</translation>
        </message>
    </context>
</TS>
