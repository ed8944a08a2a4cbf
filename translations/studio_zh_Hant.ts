<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Barcode detection is not installed</source>
            <translation>條碼辨識未安裝</translation>
        </message>
        <message>
            <source>fine</source>
            <translation>細</translation>
        </message>
        <message>
            <source>in</source>
            <translation>中</translation>
        </message>
        <message>
            <source>thick</source>
            <translation>粗</translation>
        </message>
        <message>
            <source>Rectangular box</source>
            <translation>矩形框</translation>
        </message>
        <message>
            <source>oval frame</source>
            <translation>橢圓框</translation>
        </message>
        <message>
            <source>straight line</source>
            <translation>直線</translation>
        </message>
        <message>
            <source>arrow</source>
            <translation>箭頭</translation>
        </message>
        <message>
            <source>brush</source>
            <translation>畫筆</translation>
        </message>
        <message>
            <source>text</source>
            <translation>文字</translation>
        </message>
        <message>
            <source>highlighter pen</source>
            <translation>螢光筆</translation>
        </message>
        <message>
            <source>mosaic</source>
            <translation>馬賽克</translation>
        </message>
        <message>
            <source>Gaussian blur</source>
            <translation>高斯模糊</translation>
        </message>
        <message>
            <source>serial number mark</source>
            <translation>序號標記</translation>
        </message>
    </context>
</TS>
