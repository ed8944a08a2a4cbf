<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Barcode detection is not installed</source>
            <translation>条码识别未安装</translation>
        </message>
        <message>
            <source>fine</source>
            <translation>细</translation>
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
            <translation>椭圆框</translation>
        </message>
        <message>
            <source>straight line</source>
            <translation>直线</translation>
        </message>
        <message>
            <source>arrow</source>
            <translation>箭头</translation>
        </message>
        <message>
            <source>brush</source>
            <translation>画笔</translation>
        </message>
        <message>
            <source>text</source>
            <translation>文字</translation>
        </message>
        <message>
            <source>highlighter pen</source>
            <translation>荧光笔</translation>
        </message>
        <message>
            <source>mosaic</source>
            <translation>马赛克</translation>
        </message>
        <message>
            <source>Gaussian blur</source>
            <translation>高斯模糊</translation>
        </message>
        <message>
            <source>serial number mark</source>
            <translation>序号标记</translation>
        </message>
    </context>
</TS>
