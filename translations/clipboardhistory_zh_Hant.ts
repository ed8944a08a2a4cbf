<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>The clipboard history cannot be read: %1$@</source>
            <translation>無法讀取剪貼簿歷史：%1$@</translation>
        </message>
        <message>
            <source>The clipboard history is not in the expected format: %1$@</source>
            <translation>剪貼簿歷史的格式不正確：%1$@</translation>
        </message>
        <message>
            <source>The clipboard history is damaged: %1$@</source>
            <translation>剪貼簿歷史已損壞：%1$@</translation>
        </message>
        <message>
            <source>A clipboard image could not be copied: %1$@</source>
            <translation>無法複製剪貼簿圖片：%1$@</translation>
        </message>
        <message>
            <source>Image %1$@×%2$@</source>
            <translation>圖片 %1$@×%2$@</translation>
        </message>
        <message>
            <source>All types</source>
            <translation>全部類型</translation>
        </message>
        <message>
            <source>Text only</source>
            <translation>僅文字</translation>
        </message>
        <message>
            <source>Links only</source>
            <translation>僅連結</translation>
        </message>
        <message>
            <source>Images only</source>
            <translation>僅圖片</translation>
        </message>
        <message>
            <source>All</source>
            <translation>全部</translation>
        </message>
        <message>
            <source>Clipboard</source>
            <translation>剪貼簿</translation>
        </message>
    </context>
</TS>
