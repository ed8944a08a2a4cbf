<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>· Summary</source>
            <translation>· 摘要</translation>
        </message>
        <message>
            <source>Generated based on the %1$@ segment read from the saved file; long text may not cover the full text.</source>
            <translation>基于从已保存文件读取的 %1$@ 段内容生成；长文本可能未覆盖全文。</translation>
        </message>
        <message>
            <source>Close results overlay</source>
            <translation>关闭结果浮层</translation>
        </message>
        <message>
            <source>Pinned</source>
            <translation>已固定</translation>
        </message>
        <message>
            <source>Pin floating panel</source>
            <translation>固定浮动面板</translation>
        </message>
        <message>
            <source>Copy content</source>
            <translation>复制内容</translation>
        </message>
        <message>
            <source>Copied</source>
            <translation>已复制</translation>
        </message>
    </context>
</TS>
