<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>The clipboard history cannot be read: %1$@</source>
            <translation>无法读取剪贴板历史：%1$@</translation>
        </message>
        <message>
            <source>The clipboard history is not in the expected format: %1$@</source>
            <translation>剪贴板历史的格式不正确：%1$@</translation>
        </message>
        <message>
            <source>The clipboard history is damaged: %1$@</source>
            <translation>剪贴板历史已损坏：%1$@</translation>
        </message>
        <message>
            <source>A clipboard image could not be copied: %1$@</source>
            <translation>无法复制剪贴板图片：%1$@</translation>
        </message>
        <message>
            <source>Image %1$@×%2$@</source>
            <translation>图片 %1$@×%2$@</translation>
        </message>
        <message>
            <source>All types</source>
            <translation>全部类型</translation>
        </message>
        <message>
            <source>Text only</source>
            <translation>仅文本</translation>
        </message>
        <message>
            <source>Links only</source>
            <translation>仅链接</translation>
        </message>
        <message>
            <source>Images only</source>
            <translation>仅图片</translation>
        </message>
        <message>
            <source>All</source>
            <translation>全部</translation>
        </message>
        <message>
            <source>Clipboard</source>
            <translation>剪贴板</translation>
        </message>
    </context>
</TS>
